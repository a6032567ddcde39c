// String sources and sinks: "FromFile" / "FromFileSync" (the lines of a text file),
// "Generator" / "GeneratorSync" (a constant text), "LogToFile" and "StringToMessageBar". The two
// source classes are active on the polling timer, or passive behind a "Sync-in" input when created
// as their "Sync" record.
#include <cstdio>
#include <string>
#include <vector>

#include "generic_block.h"
#include "generic_clsids.h"
#include "text_file.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/generic.h"
#include "zontara/sdk/pin_locks.h"

namespace {

constexpr char kTextFilter[] = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr std::size_t kLineBufferSize = 4096;

const char* TextOrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

void SetText(IDTString* string, const char* text) {
    if (string != nullptr)
        string->SetValue(reinterpret_cast<unsigned char*>(const_cast<char*>(text)));
}

constexpr char kFromFileDescription[] =
    "Reads string from a file, and produces them as output.\nEach line in the file is interpreted "
    "as an unique string. The separator character (newline) is included in the output string.";
constexpr DWORD kFromFileIcon = 28020;
constexpr char kGeneratorDescription[] =
    "Produces as output a string which value is specified by means of the 'String' parameter.";
constexpr DWORD kGeneratorIcon = 28019;

// The part both sources share: the variant, and "Period" for the timer-driven one. The sources
// keep the builders: their pins and parameters follow the class id they are created with.
class CStringSource : public CZtrBlock {
protected:
    CStringSource(const CLSID* pCLSID, REFCLSID syncClsid, const char* description, DWORD icon)
        : CZtrBlock(pCLSID), m_sync(pCLSID != nullptr && *pCLSID == syncClsid) {
        if (m_sync) {
            SetPassive();
        } else {
            SetActivePolling();
        }
        SetBlockDescription(description);
        DeclareGenericGui(this);
        if (m_sync)
            SetInputInfo(0, "Sync-in", CLSID_ZtrAnyDatatype, IID_IZontaraDatatype, kRequiredInput);
        SetOutputInfo(0, "String", CLSID_DTString, IID_IDTString, -1, -1);
        SetIconResourceID(0, icon);
    }

    // The parameter IDs: the Sync variant has no "Period", so its others move down by one.
    int FirstOwnParam() const { return m_sync ? 0 : 1; }

    void DeclarePeriod() {
        if (m_sync)
            return;
        SetParamInfo(0, "Period", "ms", ZTRP_INTEGER_PARAM, kGenericDesignRun | ZTRP_HASMIN_FLAG);
        SetIntegerMin(0, 1);
    }

    // Handles "Period"; false for any other ID.
    bool SetPeriod(int ID, ZTR_PARAM_VALUE* pValue) {
        if (m_sync || ID != 0)
            return false;
        m_period = pValue->value.i;
        if (IsConnectedToScheduler())
            SetPollingTime(static_cast<DWORD>(m_period));
        return true;
    }

    bool GetPeriod(int ID, ZTR_PARAM_VALUE* pValue) {
        if (m_sync || ID != 0)
            return false;
        pValue->castType = ZTRP_INTEGER_CAST;
        pValue->value.i = m_period;
        return true;
    }

    // Guards what a parameter changes while Execute reads it (the file, the text).
    CZtrCriticalSection& SourceLock() { return m_sourceLock; }
    CZtrCriticalSection m_sourceLock;

    void StartPolling() {
        if (!m_sync)
            SetPollingTime(static_cast<DWORD>(m_period));
    }

private:
    bool m_sync;
    int m_period = 100;
};

// ---- "FromFile" / "FromFileSync" ---------------------------------------------------------------

class CStringFromFile : public CStringSource {
public:
    explicit CStringFromFile(const CLSID* pCLSID)
        : CStringSource(pCLSID, CLSID_GenericFromFileSync, kFromFileDescription, kFromFileIcon) {
        DeclarePeriod();
        SetParamInfo(FileParam(), "Filename", kTextFilter, ZTRP_FILE_PARAM, kGenericDesignRun);
        SetParamInfo(LoopParam(), "Loop", nullptr, ZTRP_BOOLEAN_PARAM, kGenericDesignRun);
    }

    ~CStringFromFile() override { CloseFile(); }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (SetPeriod(ID, pValue))
            return S_OK;
        if (ID == LoopParam()) {
            m_loop = pValue->value.i != 0;
            return S_OK;
        }
        if (ID != FileParam())
            return E_FAIL;
        const std::string name = TextOrEmpty(pValue->value.pch);
        if (!IsConnectedToScheduler()) {
            m_fileName = name;
            return S_OK;
        }
        // The file changes under Execute's feet: both run under the block's lock.
        CZtrSingleLock lock(&SourceLock());
        CloseFile();
        // A name that cannot be opened leaves the previous file (each failure is reported).
        if (OpenFile(name))
            m_fileName = name;
        else
            OpenFile(m_fileName);
        m_buffer.assign(kLineBufferSize, '\0');
        return S_OK;
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (GetPeriod(ID, pValue))
            return S_OK;
        if (ID == LoopParam()) {
            pValue->castType = ZTRP_INTEGER_CAST;
            pValue->value.i = m_loop ? 1 : 0;
            return S_OK;
        }
        if (ID != FileParam())
            return E_FAIL;
        pValue->castType = ZTRP_STRING_CAST;
        pValue->value.pch = const_cast<char*>(m_fileName.c_str());
        return S_OK;
    }

    STDMETHOD(Init)() override {
        StartPolling();
        CZtrSingleLock lock(&SourceLock());
        if (!OpenFile(m_fileName))
            return E_FAIL;
        m_buffer.assign(kLineBufferSize, '\0');
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrSingleLock lock(&SourceLock());
        if (m_file == nullptr)
            return S_OK;
        if (!m_atEnd) {
            const std::size_t n = ReadTextLine(m_file, m_buffer.data(), m_buffer.size());
            m_atEnd = std::feof(m_file) != 0;
            if (n > 0) {
                CZtrOutputLock out(this);
                SetText(out.Lock<IDTString>(0), m_buffer.data());
                return S_OK;
            }
        }
        // At the end: with "Loop" the next pass reads the first line again.
        if (m_atEnd && m_loop) {
            std::rewind(m_file);
            m_atEnd = false;
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CZtrSingleLock lock(&SourceLock());
        CloseFile();
        m_buffer.clear();
        return S_OK;
    }

private:
    int FileParam() const { return FirstOwnParam(); }
    int LoopParam() const { return FirstOwnParam() + 1; }

    bool OpenFile(const std::string& name) {
        m_file = std::fopen(name.c_str(), "rb");
        m_atEnd = false;
        if (m_file == nullptr) {
            ReportOpenFailure(name);
            return false;
        }
        return true;
    }

    void ReportOpenFailure(const std::string& name) {
        PrintError("String.Input.StringFromFile::Init -- Failed to open file %s\n", name.c_str());
    }

    void CloseFile() {
        if (m_file != nullptr)
            std::fclose(m_file);
        m_file = nullptr;
    }

    std::string m_fileName = "Filename.txt";
    bool m_loop = true;
    std::FILE* m_file = nullptr;
    bool m_atEnd = false;
    std::vector<char> m_buffer;
};

// ---- "Generator" / "GeneratorSync" -------------------------------------------------------------

class CStringGenerator : public CStringSource {
public:
    explicit CStringGenerator(const CLSID* pCLSID)
        : CStringSource(pCLSID, CLSID_GenericGeneratorSync, kGeneratorDescription, kGeneratorIcon) {
        DeclarePeriod();
        SetParamInfo(StringParam(), "String", nullptr, ZTRP_STRING_PARAM,
                     ZTRP_EXPORTED_FLAG | kGenericDesignRun);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (SetPeriod(ID, pValue))
            return S_OK;
        if (ID != StringParam())
            return E_FAIL;
        CZtrSingleLock lock(&SourceLock());
        m_text = TextOrEmpty(pValue->value.pch);
        return S_OK;
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (GetPeriod(ID, pValue))
            return S_OK;
        if (ID != StringParam())
            return E_FAIL;
        pValue->castType = ZTRP_STRING_CAST;
        pValue->value.pch = const_cast<char*>(m_text.c_str());
        return S_OK;
    }

    STDMETHOD(Init)() override {
        StartPolling();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrOutputLock out(this);
        auto* string = out.Lock<IDTString>(0);
        CZtrSingleLock lock(&SourceLock());
        SetText(string, m_text.c_str());
        return S_OK;
    }

private:
    int StringParam() const { return FirstOwnParam(); }

    std::string m_text;
};

// ---- "LogToFile" -------------------------------------------------------------------------------

class CStringLogToFile : public CZtrDeclaredBlock<CStringLogToFile> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CStringLogToFile>;
        return ZtrDeclare<CStringLogToFile>(
            GenericMeta({.clsid = &CLSID_GenericLogToFile,
                         .name = "LogToFile",
                         .company = "QARN_KELVORA",
                         .version = "1.0",
                         .libraries = "Output.String;String.Output",
                         .icons = ZtrIcons<28021>,
                         .description = "Writes all incoming strings to the specified text file."}),
            ZtrInputs<1>{{StringInput("String")}}, ZtrOutputs<0>{},
            ZtrParams<CStringLogToFile, 2>{{P(0, "Filename", ZTRP_FILE_PARAM,
                                              &CStringLogToFile::m_fileName, ZTRP_DESIGNTIME_FLAG)
                                                .Unit(kTextFilter),
                                            P(1, "Append", ZTRP_BOOLEAN_PARAM,
                                              &CStringLogToFile::m_append, ZTRP_DESIGNTIME_FLAG)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CStringLogToFile() override { Done(); }

    STDMETHOD(Init)() override {
        m_file = std::fopen(m_fileName.c_str(), m_append ? "ab" : "wb");
        if (m_file == nullptr) {
            PrintError("String.Output.StringToFile::Init -- Failed to open file %s\n",
                       m_fileName.c_str());
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrInputLock in(this);
        auto* string = in.Lock<IDTString>(0);
        const unsigned char* text = string != nullptr ? string->GetValue() : nullptr;
        if (text != nullptr && m_file != nullptr) {
            WriteText(m_file, reinterpret_cast<const char*>(text));
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        if (m_file != nullptr)
            std::fclose(m_file);
        m_file = nullptr;
        return S_OK;
    }

private:
    std::string m_fileName = "Filename.txt";
    bool m_append = true;
    std::FILE* m_file = nullptr;
};

// ---- "StringToMessageBar" ----------------------------------------------------------------------

class CStringToMessageBar : public CZtrDeclaredBlock<CStringToMessageBar> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CStringToMessageBar>(
            GenericMeta({.clsid = &CLSID_GenericStringToMessageBar,
                         .name = "StringToMessageBar",
                         .company = "QARN_KELVORA",
                         .version = "1.0",
                         .libraries = "Unsupported.String.Output",
                         .icons = ZtrIcons<28022>,
                         .description = "Prints the input string in the Zontara's Message bar."}),
            ZtrInputs<1>{{StringInput("String")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrInputLock in(this);
        auto* string = in.Lock<IDTString>(0);
        const unsigned char* text = string != nullptr ? string->GetValue() : nullptr;
        if (text != nullptr)
            PrintMessage("%s\n", reinterpret_cast<const char*>(text));
        return S_OK;
    }
};

}  // namespace

ZTR_COMPONENT(GenericFromFile, CStringFromFile,
              {&CLSID_GenericFromFile, "FromFile", "QARN_KELVORA", "1.0",
               "Input.String;String.Input", true});
ZTR_COMPONENT(GenericFromFileSync, CStringFromFile,
              {&CLSID_GenericFromFileSync, "FromFileSync", "QARN_KELVORA", "1.0",
               "Input.String;String.Input", true});

ZTR_COMPONENT(GenericGenerator, CStringGenerator,
              {&CLSID_GenericGenerator, "Generator", "QARN_KELVORA", "1.0",
               "Input.String;String.Input", true});
ZTR_COMPONENT(GenericGeneratorSync, CStringGenerator,
              {&CLSID_GenericGeneratorSync, "GeneratorSync", "QARN_KELVORA", "1.0",
               "Input.String;String.Input", true});

ZTR_DECLARED_COMPONENT(GenericLogToFile, CStringLogToFile);
ZTR_DECLARED_COMPONENT(GenericStringToMessageBar, CStringToMessageBar);
