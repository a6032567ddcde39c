// The string conversion and operation blocks: "FromScalar", "ToScalar", "Concatenate" and
// "RemoveSpaces". Each is passive with one input and one output and does its work in Execute.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "c_locale.h"
#include "generic_block.h"
#include "generic_clsids.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/math.h"
#include "zontara/sdk/pin_locks.h"

namespace {

// The text of a locked string; a string that hands out no text is the empty text.
std::string TextOf(IDTString* string) {
    const unsigned char* text = string != nullptr ? string->GetValue() : nullptr;
    return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

void SetText(IDTString* string, const std::string& text) {
    if (string != nullptr)
        string->SetValue(reinterpret_cast<unsigned char*>(const_cast<char*>(text.c_str())));
}

constexpr DWORD kFromScalarIcon = 1012;
constexpr DWORD kToScalarIcon = 28026;
constexpr DWORD kConcatenateIcon = 28027;
constexpr DWORD kRemoveSpacesIcon = 28028;

// ---- "FromScalar" ------------------------------------------------------------------------------

enum { kFixedDecimals = 0, kDecimalDigits = 1, kFromIntBase = 2 };

class CStringFromScalar : public CZtrDeclaredBlock<CStringFromScalar> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CStringFromScalar>;
        return ZtrDeclare<CStringFromScalar>(
            GenericMeta({.clsid = &CLSID_GenericFromScalar,
                         .name = "FromScalar",
                         .company = "Kelvora",
                         .version = "1.0",
                         .libraries = "String.Convert",
                         .icons = ZtrIcons<kFromScalarIcon>,
                         .description = "Convert a scalar input to a string"}),
            ZtrInputs<1>{{ScalarInput("SCALAR")}}, ZtrOutputs<1>{{StringOutput("STRING")}},
            ZtrParams<CStringFromScalar, 3>{
                {P(kFixedDecimals, "Fixed_Decimals", ZTRP_BOOLEAN_PARAM,
                   &CStringFromScalar::m_fixedDecimals, kGenericDesignRun),
                 P(kDecimalDigits, "Decimal_Digits", ZTRP_INTEGER_PARAM,
                   &CStringFromScalar::m_decimalDigits, kGenericDesignRun),
                 P(kFromIntBase, "IntBase", ZTRP_COMBO_PARAM, &CStringFromScalar::m_intBase,
                   kGenericDesignRun)
                     .Options(ZtrLabels<"Decimal", "Hexadecimal">)}});
    }

    explicit CStringFromScalar(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) { BuildFormats(); }

    HRESULT OnParamChanged(int) {
        BuildFormats();
        return S_OK;
    }

    // "FromScalar" keeps no private data.
    STDMETHOD(SavePrivateData)(void*) override { return S_OK; }
    STDMETHOD(LoadPrivateData)(DWORD, void*) override { return S_OK; }

    STDMETHOD(Init)() override {
        const void* init = GetInputInitData(0);
        m_isFloat =
            init != nullptr && static_cast<const ZTR_SCALAR_INIT_DATA*>(init)->bIsFloat != 0;
        if (m_isFloat) {
            EnableParam(kFromIntBase, FALSE);
        } else {
            EnableParam(kDecimalDigits, FALSE);
            EnableParam(kFixedDecimals, FALSE);
        }
        BuildFormats();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        char text[512] = "Invalid";
        {
            CZtrInputLock in(this);
            auto* scalar = in.Lock<IDTScalar>(0);
            LONG valid = FALSE;
            if (scalar != nullptr)
                scalar->GetValidFlag(&valid);
            if (valid) {
                CCLocaleScope cLocale;
                if (m_isFloat) {
                    scalar->GetDoubleValue(&m_lastDouble);
                    std::snprintf(text, sizeof text, m_floatFormat, m_lastDouble);
                } else {
                    scalar->GetIntValue(&m_lastInt);
                    std::snprintf(text, sizeof text, m_intFormat, m_lastInt);
                }
            }
        }
        CZtrOutputLock out(this);
        SetText(out.Lock<IDTString>(0), text);
        return S_OK;
    }

    STDMETHOD(Done)() override {
        EnableParam(kFromIntBase, TRUE);
        EnableParam(kDecimalDigits, TRUE);
        EnableParam(kFixedDecimals, TRUE);
        return S_OK;
    }

private:
    void BuildFormats() {
        m_intFormat = m_intBase == 1 ? "0x%08X" : "%d";
        if (m_fixedDecimals)
            // A negative count (through a link) would make no format at all: no decimals then.
            std::snprintf(m_floatFormat, sizeof m_floatFormat, "%%.%if",
                          m_decimalDigits > 0 ? m_decimalDigits : 0);
        else
            std::snprintf(m_floatFormat, sizeof m_floatFormat, "%%g");
    }

    int m_fixedDecimals = 0;
    int m_decimalDigits = 2;
    int m_intBase = 0;
    bool m_isFloat = false;
    const char* m_intFormat = "%d";
    char m_floatFormat[32] = "%g";
    int m_lastInt = 0;
    double m_lastDouble = 0;
};

// ---- "ToScalar" --------------------------------------------------------------------------------

enum { kType = 0, kToIntBase = 1 };

// strtol as a 32-bit long parses it: out-of-range values saturate at the 32-bit limits.
int ParseInt(const char* text, int base, char** end) {
    const long long value = std::strtoll(text, end, base);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

class CStringToScalar : public CZtrDeclaredBlock<CStringToScalar> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CStringToScalar>;
        return ZtrDeclare<CStringToScalar>(
            GenericMeta({.clsid = &CLSID_GenericToScalar,
                         .name = "ToScalar",
                         .company = "Kelvora",
                         .version = "1.0",
                         .libraries = "String.Convert",
                         .icons = ZtrIcons<kToScalarIcon>,
                         .description = "Convert a string to a scalar value"}),
            ZtrInputs<1>{{StringInput("STRING")}}, ZtrOutputs<1>{{ScalarOutput("SCALAR")}},
            ZtrParams<CStringToScalar, 2>{
                {P(kType, "Type", ZTRP_COMBO_PARAM, &CStringToScalar::m_type, ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Integer", "Real">),
                 P(kToIntBase, "IntBase", ZTRP_COMBO_PARAM, &CStringToScalar::m_intBase,
                   kGenericDesignRun)
                     .Options(ZtrLabels<"Decimal", "Hexadecimal">)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == kType)
            EnableParam(kToIntBase, m_type == 0);
        return S_OK;
    }

    // "ToScalar" keeps no private data.
    STDMETHOD(SavePrivateData)(void*) override { return S_OK; }
    STDMETHOD(LoadPrivateData)(DWORD, void*) override { return S_OK; }

    STDMETHOD(Init)() override {
        m_outputInit.bIsFloat = m_type == 1 ? 1 : 0;
        SetOutputInitData(0, &m_outputInit);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrOutputLock out(this);
        auto* scalar = out.Lock<IDTScalar>(0);
        CZtrInputLock in(this);  // released first
        const std::string text = TextOf(in.Lock<IDTString>(0));
        if (scalar == nullptr)
            return S_OK;
        CCLocaleScope cLocale;
        char* end = nullptr;
        int intValue = 0;
        double doubleValue = 0;
        if (m_type == 1)
            doubleValue = std::strtod(text.c_str(), &end);
        else
            intValue = ParseInt(text.c_str(), m_intBase == 1 ? 16 : 10, &end);
        if (*end == ' ' || *end == '\t' || *end == '\0') {
            if (m_type == 1)
                scalar->SetDoubleValue(doubleValue);
            else
                scalar->SetIntValue(intValue);
            scalar->SetValidFlag(TRUE);
        } else {
            scalar->SetValidFlag(FALSE);
        }
        return S_OK;
    }

private:
    int m_type = 0;
    int m_intBase = 0;
    ZTR_SCALAR_INIT_DATA m_outputInit{0};
};

// ---- "Concatenate" -----------------------------------------------------------------------------

class CStringConcatenate : public CZtrDeclaredBlock<CStringConcatenate> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CStringConcatenate>;
        return ZtrDeclare<CStringConcatenate>(
            GenericMeta({.clsid = &CLSID_GenericConcatenate,
                         .name = "Concatenate",
                         .company = "Kelvora",
                         .version = "1.0",
                         .libraries = "String.Operations",
                         .icons = ZtrIcons<kConcatenateIcon>,
                         .description = "Adds the specified prefix and postfix strings to the one "
                                        "received as input"}),
            ZtrInputs<1>{{StringInput("String", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{StringOutput("String")}},
            ZtrParams<CStringConcatenate, 2>{
                {P(0, "Prefix string", ZTRP_STRING_PARAM, &CStringConcatenate::m_prefix,
                   kGenericDesignRun),
                 P(1, "Postfix string", ZTRP_STRING_PARAM, &CStringConcatenate::m_postfix,
                   kGenericDesignRun)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Execute)(DWORD, DWORD) override {
        std::string text;
        {
            CZtrInputLock in(this);
            text = TextOf(in.Lock<IDTString>(0));
        }
        {
            // The two texts are run-time parameters, set on another thread while the patch runs.
            CZtrSingleLock lock(&ParamLock());
            text = m_prefix + text + m_postfix;
        }
        CZtrOutputLock out(this);
        SetText(out.Lock<IDTString>(0), text);
        return S_OK;
    }

private:
    std::string m_prefix = "Prefix_";
    std::string m_postfix = "_postfix";
};

// ---- "RemoveSpaces" ----------------------------------------------------------------------------

enum { kHead = 0, kTail = 1, kBody = 2 };

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

class CRemoveSpaces : public CZtrDeclaredBlock<CRemoveSpaces> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CRemoveSpaces>;
        return ZtrDeclare<CRemoveSpaces>(
            GenericMeta({.clsid = &CLSID_GenericRemoveSpaces,
                         .name = "RemoveSpaces",
                         .company = "Kelvora",
                         .version = "1.0",
                         .libraries = "String.Operations",
                         .icons = ZtrIcons<kRemoveSpacesIcon>,
                         .description = "Remove spaces (isspace(char)==true) from head, tail, and "
                                        "body of the string"}),
            ZtrInputs<1>{{StringInput("String", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{StringOutput("String")}},
            ZtrParams<CRemoveSpaces, 3>{
                {P(kHead, "Head", ZTRP_BOOLEAN_PARAM, &CRemoveSpaces::m_head, kGenericDesignRun),
                 P(kTail, "Tail", ZTRP_BOOLEAN_PARAM, &CRemoveSpaces::m_tail, kGenericDesignRun),
                 P(kBody, "Body", ZTRP_BOOLEAN_PARAM, &CRemoveSpaces::m_body, kGenericDesignRun)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Execute)(DWORD, DWORD) override {
        std::string text;
        {
            CZtrInputLock in(this);
            text = TextOf(in.Lock<IDTString>(0));
        }
        if (m_head) {
            std::size_t first = 0;
            while (first < text.size() && IsSpace(text[first]))
                ++first;
            text.erase(0, first);
        }
        if (m_tail) {
            while (!text.empty() && IsSpace(text.back()))
                text.pop_back();
        }
        if (m_body) {
            for (char c : {' ', '\t', '\n'})
                std::erase(text, c);
        }
        CZtrOutputLock out(this);
        SetText(out.Lock<IDTString>(0), text);
        return S_OK;
    }

private:
    bool m_head = true;
    bool m_tail = true;
    bool m_body = false;
};

}  // namespace

ZTR_DECLARED_COMPONENT(GenericFromScalar, CStringFromScalar);
ZTR_DECLARED_COMPONENT(GenericToScalar, CStringToScalar);
ZTR_DECLARED_COMPONENT(GenericConcatenate, CStringConcatenate);
ZTR_DECLARED_COMPONENT(GenericRemoveSpaces, CRemoveSpaces);
