// LogToFile and MatrixLogToFile: a line of text in a log file for every value received, with an
// optional time stamp, and each run (start to stop) framed by a header and a footer. The file is
// open from Init to Done; its lines end in CR LF.
#include <climits>
#include <cstdio>
#include <ctime>
#include <string>

#include "crt_text.h"
#include "math_block.h"
#include "math_clsids.h"
#include "platform/system_file.h"
#include "zontara/sdk/write_failure.h"

namespace {

enum { kFileName, kFileMode, kTimeStamp, kHeader, kFooter, kDisableOutput, kMatrixAsVector };
enum { kAppend, kOverwrite };
enum { kNoTimeStamp, kAbsolute, kRelative };

constexpr const char* kFileFilter = "TXT Files(*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr const char* kSeparator =
    "/////////////////////////////////////////////////////////////////////\n";

std::string Printed(const char* format, long long value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return ztr::math::FormatLongDateTime(local);
}

// The layout both blocks share; Block gives Entry(text*) for one execution, whether its reports
// are errors (else messages) and the name its messages give it.
template <class Block>
class CLogBlock : public CZtrDeclaredBlock<Block> {
public:
    using CZtrDeclaredBlock<Block>::CZtrDeclaredBlock;
    ~CLogBlock() override { Close(); }

    STDMETHOD(Start)() override {
        m_executions = 0;
        m_firstTimeStamp = 0;
        m_hasFirstTimeStamp = false;
        m_runStart = std::time(nullptr);
        if (!m_header) {
            return S_OK;
        }
        const std::string started = "//  Log started at: " + Now() + "\n";
        for (const char* piece : {"\n", kSeparator, started.c_str(), kSeparator, "\n"}) {
            if (!Write(piece)) {
                // A file that took no more is reported and the patch runs on without it.
                return m_writeFailure.Failed() ? S_OK : E_FAIL;
            }
        }
        return S_OK;
    }

    STDMETHOD(Stop)() override {
        if (!m_footer) {
            Write("\n");
            return S_OK;
        }
        const long long elapsed = static_cast<long long>(std::time(nullptr) - m_runStart);
        char span[160];
        std::snprintf(span, sizeof span,
                      "\n//  Time elapsed: %lld days, %02lld hours, %02lld mins, %02lld secs\n",
                      elapsed / 86400, elapsed / 3600 % 24, elapsed / 60 % 60, elapsed % 60);
        std::string samples;
        if (elapsed >= 1) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "//  Samples count: %i; rate: %.2f samples per second.\n", m_executions,
                          static_cast<double>(m_executions) / static_cast<double>(elapsed));
            samples = line;
        }
        const std::string stopped = "//  Log stopped at: " + Now();
        for (const std::string& piece : {std::string("\n"), stopped, std::string(span), samples,
                                         std::string(kSeparator), std::string("\n")}) {
            if (!piece.empty() && !Write(piece.c_str())) {
                break;
            }
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        Close();
        return S_OK;
    }

protected:
    // Opens the file by the mode: "Overwrite" starts it empty, "Append" keeps what it holds.
    bool Open() {
        // A log may go to a device (/dev/null, a terminal) as well as to a file.
        const unsigned mode =
            (m_fileMode == kOverwrite ? ztr::kOpenReplace : ztr::kOpenAppendCreate) |
            ztr::kOpenAnyKind;
        if (!m_file.Open(m_fileName, mode)) {
            Report("Error attempting to open log file ", m_file.GetReason().c_str());
            return false;
        }
        // A file that refuses every write (/dev/full) would swallow the whole run, a message for
        // each entry, while the patch seems to log: it fails the lock instead.
        if (!m_file.TestWrite()) {
            Report("Error attempting to write to log file ", m_file.GetReason().c_str());
            Close();
            return false;
        }
        m_writeFailure.Reset();
        return true;
    }

    // The time-stamp part of an entry, "" without one.
    std::string TimeStampPart(DWORD stamp) {
        if (m_timeStamp == kAbsolute) {
            return Printed("%10i:\t", static_cast<int>(stamp));
        }
        if (m_timeStamp == kRelative) {
            // The first execution with a stamp other than 0 starts the count.
            if (!m_hasFirstTimeStamp && stamp != 0) {
                m_firstTimeStamp = stamp;
                m_hasFirstTimeStamp = true;
            }
            return Printed("%10i:\t", static_cast<int>(stamp - m_firstTimeStamp));
        }
        return {};
    }

    // Writes text with each "\n" as CR LF; a failure is reported and answered false. A file
    // that took no more is reported once and written no more in the run.
    bool Write(const char* text) {
        if (!m_file.IsOpen()) {
            Report("Error attempting to write to log file ", "The file is not open.");
            return false;
        }
        return m_writeFailure.WriteText(*this, Block::kMessageName, m_file, text);
    }

    std::string m_fileName;
    int m_fileMode = kAppend;
    int m_timeStamp = kNoTimeStamp;
    bool m_header = false;
    bool m_footer = false;
    int m_executions = 0;

private:
    // The file name and the system's text go in as text, never as a format.
    void Report(const char* what, const char* reason) {
        const std::string text =
            std::string(what) + m_fileName + ".\n" + std::string(reason).substr(0, 255);
        if (Block::kReportsErrors) {
            this->PrintError("%s", text.c_str());
        } else {
            this->PrintMessage("%s", text.c_str());
        }
    }

    void Close() { m_file.Close(); }

    ztr::CSystemFile m_file;
    CZtrWriteFailure m_writeFailure;
    DWORD m_firstTimeStamp = 0;
    bool m_hasFirstTimeStamp = false;
    std::time_t m_runStart = 0;
};

// ---- LogToFile ---------------------------------------------------------------------------------

class CLogToFile : public CLogBlock<CLogToFile> {
public:
    static constexpr bool kReportsErrors = false;
    static constexpr const char* kMessageName = "Math.Scalar.Output.LogToFile";

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CLogToFile>;
        return ZtrDeclare<CLogToFile>(
            MathMeta({.clsid = &CLSID_MathLogToFile,
                      .name = "LogToFile",
                      .company = "Kelvora",
                      .version = "1.0",
                      .libraries = "Math.Scalar.Output;Output.Math.Scalar",
                      .icons = ZtrIcons<22013>,
                      .description = "Log Scalar datatype to file"}),
            ZtrInputs<1>{{ScalarInput("Scalar")}}, ZtrOutputs<0>{},
            ZtrParams<CLogToFile, 5>{{P(kFileName, "file_name", ZTRP_FILE_PARAM,
                                        &CLogToFile::m_fileName, ZTRP_DESIGNTIME_FLAG)
                                          .Unit(kFileFilter),
                                      P(kFileMode, "FileMode", ZTRP_COMBO_PARAM,
                                        &CLogToFile::m_fileMode, ZTRP_DESIGNTIME_FLAG)
                                          .Options(ZtrLabels<"Append", "Overwrite">),
                                      P(kTimeStamp, "TimeStamp", ZTRP_COMBO_PARAM,
                                        &CLogToFile::m_timeStamp, ZTRP_DESIGNTIME_FLAG)
                                          .Options(ZtrLabels<"None", "Absolute", "Relative">),
                                      P(kHeader, "Header", ZTRP_BOOLEAN_PARAM,
                                        &CLogToFile::m_header, ZTRP_DESIGNTIME_FLAG),
                                      P(kFooter, "Footer", ZTRP_BOOLEAN_PARAM,
                                        &CLogToFile::m_footer, ZTRP_DESIGNTIME_FLAG)}});
    }

    explicit CLogToFile(const CLSID* pCLSID) : CLogBlock(pCLSID) {
        m_fileName = "Insert your default value";
    }

    STDMETHOD(Init)() override {
        const auto* input = static_cast<const ZTR_SCALAR_INIT_DATA*>(GetInputInitData(0));
        m_real = input != nullptr && input->bIsFloat != 0;
        return Open() ? S_OK : E_FAIL;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        ++m_executions;
        CZtrInputLock inputLock(this);
        IDTScalar* input = inputLock.Lock<IDTScalar>(0);
        if (input == nullptr) {
            return S_OK;
        }
        std::string entry = TimeStampPart(GetInputTimeStamp(0));
        const bool valid = IsValid(input);
        if (!valid) {
            entry += "Invalid number.\n";
        } else if (m_real) {
            double value = 0.0;
            input->GetDoubleValue(&value);
            // The smallest normal double stands for "no value" in the files' readers.
            entry += value == 2.2250738585072014e-308 ? "X" : ztr::math::FormatGeneral(value);
            entry += "\t\n";
        } else {
            int value = 0;
            input->GetIntValue(&value);
            entry += value == INT_MIN ? std::string("X") : Printed("%lld", value);
            entry += "\t\n";
        }
        Write(entry.c_str());
        return S_OK;
    }

private:
    bool m_real = false;
};

// ---- MatrixLogToFile ---------------------------------------------------------------------------

class CMatrixLogToFile : public CLogBlock<CMatrixLogToFile> {
public:
    static constexpr bool kReportsErrors = true;
    static constexpr const char* kMessageName = "Math.Matrix.Output.MatrixLogToFile";

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CMatrixLogToFile>;
        return ZtrDeclare<CMatrixLogToFile>(
            MathMeta({.clsid = &CLSID_MathMatrixLogToFile,
                      .name = "MatrixLogToFile",
                      .company = "Kelvora",
                      .version = "1.0",
                      .libraries = "Math.Matrix.Output;Output.Math.Matrix",
                      .icons = ZtrIcons<22000>,
                      .description = "Log the input Matrix to file"}),
            ZtrInputs<1>{{MatrixInput("Input Matrix")}}, ZtrOutputs<0>{},
            ZtrParams<CMatrixLogToFile, 7>{
                {P(kFileName, "file_name", ZTRP_FILE_PARAM, &CMatrixLogToFile::m_fileName,
                   ZTRP_DESIGNTIME_FLAG)
                     .Unit(kFileFilter),
                 P(kFileMode, "FileMode", ZTRP_COMBO_PARAM, &CMatrixLogToFile::m_fileMode,
                   ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Append", "Overwrite">),
                 P(kTimeStamp, "TimeStamp", ZTRP_COMBO_PARAM, &CMatrixLogToFile::m_timeStamp,
                   ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"None", "Absolute", "Relative">),
                 P(kHeader, "Header", ZTRP_BOOLEAN_PARAM, &CMatrixLogToFile::m_header,
                   ZTRP_DESIGNTIME_FLAG),
                 P(kFooter, "Footer", ZTRP_BOOLEAN_PARAM, &CMatrixLogToFile::m_footer,
                   ZTRP_DESIGNTIME_FLAG),
                 P(kDisableOutput, "Disable_Output",
                   ZTRP_DISABLED_FLAG | ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG),
                 P(kMatrixAsVector, "Matrix as vector", ZTRP_BOOLEAN_PARAM,
                   &CMatrixLogToFile::m_asVector, ZTRP_DESIGNTIME_FLAG)}});
    }

    explicit CMatrixLogToFile(const CLSID* pCLSID) : CLogBlock(pCLSID) {
        m_fileName = "filename.txt";
    }

    STDMETHOD(Init)() override {
        ReadMatrixFormat(this, 0, &m_input);
        return Open() ? S_OK : E_FAIL;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        ++m_executions;
        CZtrInputLock inputLock(this);
        IDTMatrix* input = inputLock.Lock<IDTMatrix>(0);
        if (input == nullptr) {
            return S_OK;
        }
        const bool asVector = m_asVector;
        std::string entry = TimeStampPart(GetInputTimeStamp(0));
        if (!asVector) {
            entry += "\n";
        }
        const bool valid = IsValid(input);
        if (!valid) {
            entry += "Invalid Matrix.\n";
            Write(entry.c_str());
            return S_OK;
        }
        const double* reals = m_input.bIsFloat != 0 ? MatrixEntries<double>(input) : nullptr;
        const int* ints = m_input.bIsFloat != 0 ? nullptr : MatrixEntries<int>(input);
        const int rows = EntryCount(m_input) > 0 ? m_input.nRow : 0;
        for (long r = 0; r < rows && (reals != nullptr || ints != nullptr); ++r) {
            for (long c = 0; c < m_input.nCol; ++c) {
                const long i = r * m_input.nCol + c;
                entry += reals != nullptr ? ztr::math::FormatGeneral(reals[i])
                                          : Printed("%lld", ints[i]);
                entry += "\t";
            }
            if (!asVector) {
                entry += "\n";
            }
        }
        entry += asVector ? "\n" : "\n\n";
        Write(entry.c_str());
        return S_OK;
    }

private:
    bool m_asVector = true;
    ZTR_MATRIX_INIT_DATA m_input{};
};

}  // namespace

ZTR_DECLARED_COMPONENT(MathLogToFile, CLogToFile);
ZTR_DECLARED_COMPONENT(MathMatrixLogToFile, CMatrixLogToFile);
