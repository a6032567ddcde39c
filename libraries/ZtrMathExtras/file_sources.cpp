// The matrix sources that read text files (text_files.h): ConstantFromFile outputs the matrix of
// a matrix file and reloads it when its name changes while running; VectorSequenceFromFile outputs
// the vectors of a vector file one per execution, optionally starting again at its end. Each is a
// polling source with a "Period" or, in its Sync variant, a passive block driven by "Sync in".
#include <cstdio>
#include <string>
#include <vector>

#include "math_block.h"
#include "math_clsids.h"
#include "platform/system_file.h"
#include "text_files.h"

namespace {

enum { kFileName = 0, kPeriod = 1, kRowVector = 2, kLoop = 3 };

// The longest vector a file may ask for: its length sizes the output before any value is read.
constexpr int kMostVectorEntries = 1 << 24;

// A file source's shared frame: the variants, the file and period parameters and the output.
template <class Block>
class CFileSource : public CZtrDeclaredBlock<Block> {
public:
    explicit CFileSource(const CLSID* pCLSID) : CZtrDeclaredBlock<Block>(pCLSID) {
        // The minimum is recorded without the has-min flag: the editor does not hold to it.
        if (Timed()) {
            this->SetIntegerMin(kPeriod, 1);
        }
    }

    // A new period reaches the scheduler at once while the timed variant is connected to it.
    HRESULT OnParamChanged(int ID) {
        if (ID == kPeriod && Timed() && this->IsConnectedToScheduler()) {
            this->SetPollingTime(static_cast<DWORD>(m_period));
        }
        return S_OK;
    }

protected:
    // The timed variant (polling, with a "Period"; `timed` is its metadata) and the Sync one
    // (passive, driven by "Sync in", its period slot an empty record; the same metadata with its
    // own class id and name), each with the file parameter and `more` after it.
    template <std::size_t NP>
    static constexpr auto DeclareFileSource(ZtrBlockMeta timed, const CLSID* syncClsid,
                                            const char* syncName, const char* fileLabel,
                                            DWORD fileFlags, const ZtrParams<Block, NP>& more) {
        timed.company = "Qarn_-_University_of_Velmora";
        timed.version = "2.3";
        timed.libraries = "Math.Matrix.Input;Input.Math.Matrix";
        timed = MathMeta(timed);
        ZtrBlockMeta sync = timed;
        sync.clsid = syncClsid;
        sync.name = syncName;
        timed.execution = ZtrExecution::ActivePolling;
        const ZtrParamDecl<Block> file = ZtrParamDecl<Block>(kFileName, fileLabel, ZTRP_FILE_PARAM,
                                                             &CFileSource::m_fileName, fileFlags)
                                             .Unit("");
        return ZtrDeclareVariants(
            ZtrDeclare<Block>(
                timed, ZtrInputs<0>{}, ZtrOutputs<1>{{MatrixOutput("Out")}},
                ZtrParamList<Block>(file,
                                    ZtrParamDecl<Block>(kPeriod, "Period", ZTRP_INTEGER_PARAM,
                                                        &CFileSource::m_period, kMathDesignRun)
                                        .Unit("ms"),
                                    more)),
            ZtrDeclare<Block>(
                sync, ZtrInputs<1>{{AnyInput("Sync in")}}, ZtrOutputs<1>{{MatrixOutput("Out")}},
                ZtrParamList<Block>(
                    file,
                    ZtrParamDecl<Block>(kPeriod, "", ZTRP_INTEGER_PARAM, &CFileSource::m_period, 0),
                    more)));
    }

    bool Timed() const { return this->Variant() == 0; }

    // The file's name as the parameter holds it now.
    std::string FileName() {
        CZtrSingleLock guard(&this->ParamLock());
        return m_fileName;
    }

    void StartPolling() {
        if (Timed()) {
            this->SetPollingTime(static_cast<DWORD>(m_period));
        }
    }

    HRESULT Output(const std::vector<double>& values) {
        CZtrOutputLock outputLock(this);
        IDTMatrix* output = outputLock.Lock<IDTMatrix>(0);
        if (output == nullptr) {
            return E_FAIL;
        }
        if (!values.empty()) {
            output->SetDoubleMatrix(const_cast<double*>(values.data()));
        } else {
            output->SetValidFlag(TRUE);
        }
        return S_OK;
    }

    std::string m_fileName = "*.txt";
    int m_period = 100;
};

// A text file opened for reading, or null; read with the C library's formatted input.
ztr::FileStream OpenTextFile(const std::string& name) {
    ztr::CSystemFile file;
    return file.Open(name, ztr::kOpenRead, "text file") ? file.ToStream("r") : nullptr;
}

// ---- ConstantFromFile --------------------------------------------------------------------------

class CConstantFromFile : public CFileSource<CConstantFromFile> {
public:
    static constexpr auto Declare() {
        return DeclareFileSource({.clsid = &CLSID_MathConstantFromFile,
                                  .name = "ConstantFromFile",
                                  .icons = ZtrIcons<22010>,
                                  .description = "The block reads a constant matrix from a file"},
                                 &CLSID_MathConstantFromFileSync, "ConstantFromFile_Sync",
                                 "Input File", kMathDesignRun, ZtrParams<CConstantFromFile, 0>{});
    }

    using CFileSource::CFileSource;

    STDMETHOD(Init)() override {
        const std::string name = FileName();
        const ztr::FileStream file = OpenTextFile(name);
        if (file == nullptr) {
            PrintError("Invalid File Name \n");
            return E_FAIL;
        }
        const ztr::math::MatrixHeader header = ztr::math::ReadMatrixHeader(file.get());
        if (!ztr::math::IsHoldableHeader(header) ||
            !ztr::math::ReadMatrixValues(file.get(), header, &m_values)) {
            PrintMessage("Error in reading data from file \n");
            return E_FAIL;
        }
        m_header = header;
        m_loadedName = name;
        ZTR_MATRIX_INIT_DATA format{1, header.rows, header.columns};
        SetOutputInitData(0, &format);
        StartPolling();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        const std::string name = FileName();
        if (name != m_loadedName) {
            if (Reload(name)) {
                m_loadedName = name;
            } else {
                PrintError(
                    "Error in reading the new file. The block will continue to hold the old "
                    "one. \n");
                {
                    CZtrSingleLock guard(&ParamLock());
                    m_fileName = m_loadedName;
                }
                NotifyParamChange(kFileName);
            }
        }
        return Output(m_values);
    }

    STDMETHOD(Done)() override {
        m_values = {};
        return S_OK;
    }

private:
    // The new file's numbers, when it holds a matrix of the loaded size; the old ones stay
    // otherwise.
    bool Reload(const std::string& name) {
        const ztr::FileStream file = OpenTextFile(name);
        if (file == nullptr) {
            PrintError("Invalid File Name\n");
            return false;
        }
        const ztr::math::MatrixHeader header = ztr::math::ReadMatrixHeader(file.get());
        if (header.rows != m_header.rows || header.columns != m_header.columns) {
            return false;
        }
        std::vector<double> values;
        if (!ztr::math::ReadMatrixValues(file.get(), header, &values)) {
            PrintMessage("Error in reading data from file \n");
            return false;
        }
        m_values = std::move(values);
        return true;
    }

    std::string m_loadedName;
    ztr::math::MatrixHeader m_header;
    std::vector<double> m_values;
};

// ---- VectorSequenceFromFile --------------------------------------------------------------------

class CVectorSequenceFromFile : public CFileSource<CVectorSequenceFromFile> {
public:
    static constexpr auto Declare() {
        return DeclareFileSource(
            {.clsid = &CLSID_MathVectorSequenceFromFile,
             .name = "VectorSequenceFromFile",
             .icons = ZtrIcons<22009>,
             .description = "The block reads a sequence of vectors from a file"},
            &CLSID_MathVectorSequenceFromFileSync, "VectorSequenceFromFile_Sync", "InFile",
            ZTRP_DESIGNTIME_FLAG,
            ZtrParams<CVectorSequenceFromFile, 2>{
                {ZtrParamDecl<CVectorSequenceFromFile>(kRowVector, "Row Vector", ZTRP_BOOLEAN_PARAM,
                                                       &CVectorSequenceFromFile::m_rowVector,
                                                       ZTRP_DESIGNTIME_FLAG)
                     .Unit(""),
                 ZtrParamDecl<CVectorSequenceFromFile>(kLoop, "Loop", ZTRP_BOOLEAN_PARAM,
                                                       &CVectorSequenceFromFile::m_loop,
                                                       kMathDesignRun)
                     .Unit("")}});
    }

    using CFileSource::CFileSource;
    ~CVectorSequenceFromFile() override { Close(); }

    STDMETHOD(Init)() override {
        Close();
        m_ended = false;
        m_file = OpenTextFile(FileName());
        if (m_file == nullptr) {
            PrintError("Invalid File Name\n");
            return E_FAIL;
        }
        // The length sizes the output: one that cannot be read, that no vector can have or that
        // the file is too short to hold is refused before anything is allocated from it.
        if (!ztr::math::ReadVectorLength(m_file.get(), &m_length) || m_length < 0 ||
            m_length > kMostVectorEntries || 2LL * m_length > ztr::math::BytesLeft(m_file.get())) {
            Close();
            PrintError("Error in reading data from file \n");
            return E_FAIL;
        }
        m_vector.assign(static_cast<std::size_t>(m_length), 0.0);
        ZTR_MATRIX_INIT_DATA format{1, m_rowVector ? 1 : m_length, m_rowVector ? m_length : 1};
        SetOutputInitData(0, &format);
        StartPolling();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        if (!m_ended && m_length > 0) {
            const HRESULT read = ReadVector();
            if (FAILED(read)) {
                return read;
            }
        }
        return Output(m_vector);
    }

    STDMETHOD(Done)() override {
        m_vector = {};
        Close();
        m_ended = false;
        return S_OK;
    }

private:
    // The next n values into the vector; at the end of the file, starts again (Loop) or stays
    // at the last whole vector.
    HRESULT ReadVector() {
        using ztr::math::VectorValue;
        for (int i = 0; i < m_length; ++i) {
            double value = 0.0;
            VectorValue read = ztr::math::ReadVectorValue(m_file.get(), &value);
            if (read == VectorValue::kEnd && m_loop) {
                std::rewind(m_file.get());
                int header = 0;
                ztr::math::ReadVectorLength(m_file.get(), &header);
                read = ztr::math::ReadVectorValue(m_file.get(), &value);
                if (read == VectorValue::kEnd) {
                    // A file without a single value has nothing to start again with.
                    m_ended = true;
                    Close();
                    return S_OK;
                }
            }
            if (read == VectorValue::kNotANumber) {
                PrintError("Error in reading data from file \n");
                return E_FAIL;
            }
            if (read == VectorValue::kEnd) {
                if (i == 0) {
                    m_ended = true;
                    Close();
                    return S_OK;
                }
                PrintError("Invalid file data. The number of data cannot be divided by %d\n",
                           m_length);
                return E_FAIL;
            }
            m_vector[static_cast<std::size_t>(i)] = value;
        }
        return S_OK;
    }

    void Close() { m_file.reset(); }

    bool m_rowVector = false;
    bool m_loop = false;
    int m_length = 0;
    ztr::FileStream m_file;
    bool m_ended = false;
    std::vector<double> m_vector;
};

}  // namespace

ZTR_DECLARED_VARIANT(MathConstantFromFile, CConstantFromFile);
ZTR_DECLARED_VARIANT(MathConstantFromFileSync, CConstantFromFile);
ZTR_DECLARED_VARIANT(MathVectorSequenceFromFile, CVectorSequenceFromFile);
ZTR_DECLARED_VARIANT(MathVectorSequenceFromFileSync, CVectorSequenceFromFile);
