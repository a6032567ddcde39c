// String sources and sinks: "FromFile" / "FromFileSync" (the lines of a text file),
// "Generator" / "GeneratorSync" (a constant text), "LogToFile" and "StringToMessageBar". The two
// source classes are active on the polling timer, or passive behind a "Sync-in" input when created
// as their "Sync" record.
#include <cstdio>
#include <string>
#include <vector>

#include "generic_block.h"
#include "generic_clsids.h"
#include "platform/system_file.h"
#include "text_file.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/generic.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/write_failure.h"

namespace {

constexpr char kTextFilter[] = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr std::size_t kLineBufferSize = 4096;

void SetText(IDTString* string, const char* text) {
    if (string != nullptr)
        string->SetValue(reinterpret_cast<unsigned char*>(const_cast<char*>(text)));
}

// The part both sources share: the two variants, and "Period" for the timer-driven one.
template <class Block>
class CStringSource : public CZtrDeclaredBlock<Block> {
public:
    using CZtrDeclaredBlock<Block>::CZtrDeclaredBlock;

    // A new period reaches the scheduler at once while the timed variant is connected to it.
    HRESULT OnParamChanged(int ID) {
        if (ID == kPeriodParam && Timed() && this->IsConnectedToScheduler()) {
            this->SetPollingTime(static_cast<DWORD>(m_period));
        }
        return S_OK;
    }

protected:
    // The timed variant (`meta`, polling, "Period" first) and the Sync one (the same metadata
    // with its own class id and name, passive behind "Sync-in"). The block's own parameters,
    // own(first), follow: the Sync variant has no "Period", so they move down by one.
    template <std::size_t NP>
    static constexpr auto DeclareSource(ZtrBlockMeta meta, const CLSID* syncClsid,
                                        const char* syncName,
                                        ZtrParams<Block, NP> (*own)(int first)) {
        meta.company = "QARN_KELVORA";
        meta.version = "1.0";
        meta.libraries = "Input.String;String.Input";
        meta = GenericMeta(meta);
        ZtrBlockMeta sync = meta;
        sync.clsid = syncClsid;
        sync.name = syncName;
        meta.execution = ZtrExecution::ActivePolling;
        constexpr ZtrInputDecl kSyncIn{"Sync-in", CLSID_ZtrAnyDatatype, IID_IZontaraDatatype,
                                       kRequiredInput};
        return ZtrDeclareVariants(
            ZtrDeclare<Block>(
                meta, ZtrInputs<0>{}, ZtrOutputs<1>{{StringOutput("String")}},
                ZtrParamList<Block>(ZtrParamDecl<Block>(kPeriodParam, "Period", ZTRP_INTEGER_PARAM,
                                                        &CStringSource::m_period, kGenericDesignRun)
                                        .Unit("ms")
                                        .Min(1),
                                    own(1))),
            ZtrDeclare<Block>(sync, ZtrInputs<1>{{kSyncIn}},
                              ZtrOutputs<1>{{StringOutput("String")}}, own(0)));
    }

    bool Timed() const { return this->Variant() == 0; }
    // The id of the block's first own parameter.
    int FirstOwnParam() const { return Timed() ? 1 : 0; }

    // Guards what a parameter changes while Execute reads it (the file, the text).
    CZtrCriticalSection& SourceLock() { return m_sourceLock; }
    CZtrCriticalSection m_sourceLock;

    void StartPolling() {
        if (Timed())
            this->SetPollingTime(static_cast<DWORD>(m_period));
    }

private:
    static constexpr int kPeriodParam = 0;
    int m_period = 100;
};

// ---- "FromFile" / "FromFileSync" ---------------------------------------------------------------

class CStringFromFile : public CStringSource<CStringFromFile> {
public:
    static constexpr auto Declare() {
        return DeclareSource(
            {.clsid = &CLSID_GenericFromFile,
             .name = "FromFile",
             .icons = ZtrIcons<28020>,
             .description = "Reads string from a file, and produces them as output.\nEach line in "
                            "the file is interpreted as an unique string. The separator character "
                            "(newline) is included in the output string."},
            &CLSID_GenericFromFileSync, "FromFileSync", &OwnParams);
    }

    using CStringSource::CStringSource;
    ~CStringFromFile() override { CloseFile(); }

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
            const std::size_t n = ReadTextLine(m_file.get(), m_buffer.data(), m_buffer.size());
            m_atEnd = std::feof(m_file.get()) != 0;
            if (n > 0) {
                CZtrOutputLock out(this);
                SetText(out.Lock<IDTString>(0), m_buffer.data());
                return S_OK;
            }
        }
        // At the end: with "Loop" the next pass reads the first line again.
        if (m_atEnd && m_loop) {
            std::rewind(m_file.get());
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
    static constexpr ZtrParams<CStringFromFile, 2> OwnParams(int first) {
        using P = ZtrParamDecl<CStringFromFile>;
        return {{P(first, "Filename", ZTRP_FILE_PARAM,
                   ZtrAccessors<&CStringFromFile::FileName, &CStringFromFile::SetFileName>{},
                   kGenericDesignRun)
                     .Unit(kTextFilter),
                 P(first + 1, "Loop", ZTRP_BOOLEAN_PARAM, &CStringFromFile::m_loop,
                   kGenericDesignRun)}};
    }

    const std::string& FileName() const { return m_fileName; }
    void SetFileName(const std::string& name) {
        if (!IsConnectedToScheduler()) {
            m_fileName = name;
            return;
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
    }

    bool OpenFile(const std::string& name) {
        ztr::CSystemFile file;
        m_file = file.Open(name, ztr::kOpenRead, "text file") ? file.ToStream("rb") : nullptr;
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

    void CloseFile() { m_file.reset(); }

    std::string m_fileName = "Filename.txt";
    bool m_loop = true;
    ztr::FileStream m_file;
    bool m_atEnd = false;
    std::vector<char> m_buffer;
};

// ---- "Generator" / "GeneratorSync" -------------------------------------------------------------

class CStringGenerator : public CStringSource<CStringGenerator> {
public:
    static constexpr auto Declare() {
        return DeclareSource({.clsid = &CLSID_GenericGenerator,
                              .name = "Generator",
                              .icons = ZtrIcons<28019>,
                              .description = "Produces as output a string which value is "
                                             "specified by means of the 'String' parameter."},
                             &CLSID_GenericGeneratorSync, "GeneratorSync", &OwnParams);
    }

    using CStringSource::CStringSource;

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
    static constexpr ZtrParams<CStringGenerator, 1> OwnParams(int first) {
        return {{ZtrParamDecl<CStringGenerator>(
            first, "String", ZTRP_STRING_PARAM,
            ZtrAccessors<&CStringGenerator::Value, &CStringGenerator::SetValue>{},
            ZTRP_EXPORTED_FLAG | kGenericDesignRun)}};
    }

    const std::string& Value() const { return m_text; }
    void SetValue(const std::string& text) {
        CZtrSingleLock lock(&SourceLock());
        m_text = text;
    }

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
        // A log may go to a device (/dev/null, a terminal) as well as to a file.
        const unsigned mode =
            (m_append ? ztr::kOpenAppendCreate : ztr::kOpenReplace) | ztr::kOpenAnyKind;
        // A file that refuses every write (/dev/full) would swallow the whole run while the patch
        // seems to log: it fails the lock as a file that cannot be opened does.
        if (!m_file.Open(m_fileName, mode) || !m_file.TestWrite()) {
            m_file.Close();
            PrintError("String.Output.StringToFile::Init -- Failed to open file %s\n",
                       m_fileName.c_str());
            PrintError("%s\n", m_file.GetError().c_str());
            return E_FAIL;
        }
        m_writeFailure.Reset();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrInputLock in(this);
        auto* string = in.Lock<IDTString>(0);
        const unsigned char* text = string != nullptr ? string->GetValue() : nullptr;
        if (text != nullptr && m_file.IsOpen()) {
            m_writeFailure.WriteText(*this, "String.Output.StringToFile", m_file,
                                     reinterpret_cast<const char*>(text));
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_file.Close();
        return S_OK;
    }

private:
    std::string m_fileName = "Filename.txt";
    bool m_append = true;
    ztr::CSystemFile m_file;
    CZtrWriteFailure m_writeFailure;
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

ZTR_DECLARED_VARIANT(GenericFromFile, CStringFromFile);
ZTR_DECLARED_VARIANT(GenericFromFileSync, CStringFromFile);

ZTR_DECLARED_VARIANT(GenericGenerator, CStringGenerator);
ZTR_DECLARED_VARIANT(GenericGeneratorSync, CStringGenerator);

ZTR_DECLARED_COMPONENT(GenericLogToFile, CStringLogToFile);
ZTR_DECLARED_COMPONENT(GenericStringToMessageBar, CStringToMessageBar);
