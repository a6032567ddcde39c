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

HRESULT SetIntParam(int* member, ZTR_PARAM_VALUE* pValue) {
    *member = pValue->value.i;
    return S_OK;
}

HRESULT GetIntParam(int member, ZTR_PARAM_VALUE* pValue) {
    pValue->castType = ZTRP_INTEGER_CAST;
    pValue->value.i = member;
    return S_OK;
}

// ---- "FromScalar" ------------------------------------------------------------------------------

enum { kFixedDecimals = 0, kDecimalDigits = 1, kFromIntBase = 2 };

class CStringFromScalar : public CZtrBlock {
public:
    explicit CStringFromScalar(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetPassive();
        SetBlockDescription("Convert a scalar input to a string");
        DeclareGenericGui(this);
        SetParamInfo(kFixedDecimals, "Fixed_Decimals", nullptr, ZTRP_BOOLEAN_PARAM,
                     kGenericDesignRun);
        SetParamInfo(kDecimalDigits, "Decimal_Digits", nullptr, ZTRP_INTEGER_PARAM,
                     kGenericDesignRun);
        SetParamInfo(kFromIntBase, "IntBase", nullptr, ZTRP_COMBO_PARAM, kGenericDesignRun);
        SetComboItemLabel(kFromIntBase, 0, "Decimal");
        SetComboItemLabel(kFromIntBase, 1, "Hexadecimal");
        SetInputInfo(0, "SCALAR", CLSID_DTScalar, IID_IDTScalar, kGenericRequired);
        SetOutputInfo(0, "STRING", CLSID_DTString, IID_IDTString, -1, -1);
        SetIconResourceID(0, 1012);
        BuildFormats();
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        switch (ID) {
            case kFixedDecimals:
                m_fixedDecimals = pValue->value.i;
                break;
            case kDecimalDigits:
                m_decimalDigits = pValue->value.i;
                break;
            case kFromIntBase:
                m_intBase = pValue->value.i;
                break;
            default:
                return E_FAIL;
        }
        BuildFormats();
        return S_OK;
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        switch (ID) {
            case kFixedDecimals:
                return GetIntParam(m_fixedDecimals, pValue);
            case kDecimalDigits:
                return GetIntParam(m_decimalDigits, pValue);
            case kFromIntBase:
                return GetIntParam(m_intBase, pValue);
            default:
                return E_FAIL;
        }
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
            auto* scalar = static_cast<IDTScalar*>(in.Lock(0));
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
        SetText(static_cast<IDTString*>(out.Lock(0)), text);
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

class CStringToScalar : public CZtrBlock {
public:
    explicit CStringToScalar(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetPassive();
        SetBlockDescription("Convert a string to a scalar value");
        DeclareGenericGui(this);
        SetParamInfo(kType, "Type", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
        SetComboItemLabel(kType, 0, "Integer");
        SetComboItemLabel(kType, 1, "Real");
        SetParamInfo(kToIntBase, "IntBase", nullptr, ZTRP_COMBO_PARAM, kGenericDesignRun);
        SetComboItemLabel(kToIntBase, 0, "Decimal");
        SetComboItemLabel(kToIntBase, 1, "Hexadecimal");
        SetInputInfo(0, "STRING", CLSID_DTString, IID_IDTString, kGenericRequired);
        SetOutputInfo(0, "SCALAR", CLSID_DTScalar, IID_IDTScalar, -1, -1);
        SetIconResourceID(0, 28026);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        switch (ID) {
            case kType:
                m_type = pValue->value.i;
                EnableParam(kToIntBase, m_type == 0);
                return S_OK;
            case kToIntBase:
                return SetIntParam(&m_intBase, pValue);
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        switch (ID) {
            case kType:
                return GetIntParam(m_type, pValue);
            case kToIntBase:
                return GetIntParam(m_intBase, pValue);
            default:
                return E_FAIL;
        }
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
        auto* scalar = static_cast<IDTScalar*>(out.Lock(0));
        CZtrInputLock in(this);  // released first
        const std::string text = TextOf(static_cast<IDTString*>(in.Lock(0)));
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

class CStringConcatenate : public CZtrBlock {
public:
    explicit CStringConcatenate(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetPassive();
        SetBlockDescription(
            "Adds the specified prefix and postfix strings to the one received as input");
        DeclareGenericGui(this);
        SetParamInfo(0, "Prefix string", nullptr, ZTRP_STRING_PARAM, kGenericDesignRun);
        SetParamInfo(1, "Postfix string", nullptr, ZTRP_STRING_PARAM, kGenericDesignRun);
        SetInputInfo(0, "String", CLSID_DTString, IID_IDTString, ZTRIF_REQUIRED_EXECUTION);
        SetOutputInfo(0, "String", CLSID_DTString, IID_IDTString, -1, -1);
        SetIconResourceID(0, 28027);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (ID != 0 && ID != 1)
            return E_FAIL;
        (ID == 0 ? m_prefix : m_postfix) = pValue->value.pch != nullptr ? pValue->value.pch : "";
        return S_OK;
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (ID != 0 && ID != 1)
            return E_FAIL;
        pValue->castType = ZTRP_STRING_CAST;
        pValue->value.pch = const_cast<char*>((ID == 0 ? m_prefix : m_postfix).c_str());
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        std::string text;
        {
            CZtrInputLock in(this);
            text = TextOf(static_cast<IDTString*>(in.Lock(0)));
        }
        CZtrOutputLock out(this);
        SetText(static_cast<IDTString*>(out.Lock(0)), m_prefix + text + m_postfix);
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

class CRemoveSpaces : public CZtrBlock {
public:
    explicit CRemoveSpaces(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetPassive();
        SetBlockDescription(
            "Remove spaces (isspace(char)==true) from head, tail, and body of the string");
        DeclareGenericGui(this);
        SetParamInfo(kHead, "Head", nullptr, ZTRP_BOOLEAN_PARAM, kGenericDesignRun);
        SetParamInfo(kTail, "Tail", nullptr, ZTRP_BOOLEAN_PARAM, kGenericDesignRun);
        SetParamInfo(kBody, "Body", nullptr, ZTRP_BOOLEAN_PARAM, kGenericDesignRun);
        SetInputInfo(0, "String", CLSID_DTString, IID_IDTString, ZTRIF_REQUIRED_EXECUTION);
        SetOutputInfo(0, "String", CLSID_DTString, IID_IDTString, -1, -1);
        SetIconResourceID(0, 28028);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (ID < kHead || ID > kBody)
            return E_FAIL;
        m_flags[ID] = pValue->value.i != 0;
        return S_OK;
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (ID < kHead || ID > kBody)
            return E_FAIL;
        return GetIntParam(m_flags[ID] ? 1 : 0, pValue);
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        std::string text;
        {
            CZtrInputLock in(this);
            text = TextOf(static_cast<IDTString*>(in.Lock(0)));
        }
        if (m_flags[kHead]) {
            std::size_t first = 0;
            while (first < text.size() && IsSpace(text[first]))
                ++first;
            text.erase(0, first);
        }
        if (m_flags[kTail]) {
            while (!text.empty() && IsSpace(text.back()))
                text.pop_back();
        }
        if (m_flags[kBody]) {
            for (char c : {' ', '\t', '\n'})
                std::erase(text, c);
        }
        CZtrOutputLock out(this);
        SetText(static_cast<IDTString*>(out.Lock(0)), text);
        return S_OK;
    }

private:
    bool m_flags[3] = {true, true, false};
};

}  // namespace

ZTR_COMPONENT(GenericFromScalar, CStringFromScalar,
              {&CLSID_GenericFromScalar, "FromScalar", "Kelvora", "1.0", "String.Convert", true});

ZTR_COMPONENT(GenericToScalar, CStringToScalar,
              {&CLSID_GenericToScalar, "ToScalar", "Kelvora", "1.0", "String.Convert", true});

ZTR_COMPONENT(GenericConcatenate, CStringConcatenate,
              {&CLSID_GenericConcatenate, "Concatenate", "Kelvora", "1.0", "String.Operations",
               true});

ZTR_COMPONENT(GenericRemoveSpaces, CRemoveSpaces,
              {&CLSID_GenericRemoveSpaces, "RemoveSpaces", "Kelvora", "1.0", "String.Operations",
               true});
