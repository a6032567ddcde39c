// The matrix sources that read text files (text_files.h): ConstantFromFile outputs the matrix of
// a matrix file and reloads it when its name changes while running; VectorSequenceFromFile outputs
// the vectors of a vector file one per execution, optionally starting again at its end. Each is a
// polling source with a "Period" or, in its Sync variant, a passive block driven by "Sync in".
#include <cstdio>
#include <string>
#include <vector>

#include "math_block.h"
#include "math_clsids.h"
#include "text_files.h"

namespace {

enum { kFileName = 0, kPeriod = 1, kRowVector = 2, kLoop = 3 };

// The longest vector a file may ask for: its length sizes the output before any value is read.
constexpr int kMostVectorEntries = 1 << 24;

// A file source's shared frame: the variant, the period slot and the output.
class CFileSource : public CZtrBlock {
protected:
    CFileSource(const CLSID* pCLSID, REFCLSID syncClsid, const char* description, DWORD icon)
        : CZtrBlock(pCLSID), m_timed(pCLSID == nullptr || *pCLSID != syncClsid) {
        if (m_timed) {
            SetActivePolling();
        } else {
            SetPassive();
            SetInputInfo(0, "Sync in", GUID_NULL, IID_IZontaraDatatype, kRequiredInput);
        }
        SetBlockDescription(description);
        SetGuiFlags(ZTRGF_ABOUT_DIALOG);
        SetAboutDialogResourceID(kMathAboutDialog);
        SetOutputInfo(0, "Out", CLSID_DTMatrix, IID_IDTMatrix, -1, -1);
        SetIconResourceID(0, icon);
    }

    // The file parameter and the period slot (an empty record in the Sync variant).
    void DeclareFileAndPeriod(const char* fileLabel, DWORD fileFlags) {
        SetParamInfo(kFileName, fileLabel, "", ZTRP_FILE_PARAM, fileFlags);
        if (m_timed) {
            // The minimum is recorded without the has-min flag: the editor does not hold to it.
            SetParamInfo(kPeriod, "Period", "ms", ZTRP_INTEGER_PARAM, kMathDesignRun);
            SetIntegerMin(kPeriod, 1);
        } else {
            SetParamInfo(kPeriod, "", nullptr, ZTRP_INTEGER_PARAM, 0);
        }
    }

    HRESULT SetCommon(int ID, const ZTR_PARAM_VALUE& value) {
        if (ID == kFileName) {
            m_fileName = value.value.pch != nullptr ? value.value.pch : "";
            return S_OK;
        }
        if (ID == kPeriod) {
            m_period = value.value.i;
            if (m_timed && IsConnectedToScheduler()) {
                SetPollingTime(static_cast<DWORD>(m_period));
            }
            return S_OK;
        }
        return E_FAIL;
    }

    HRESULT GetCommon(int ID, ZTR_PARAM_VALUE* value) {
        if (ID == kFileName) {
            value->castType = ZTRP_STRING_CAST;
            value->value.pch = const_cast<char*>(m_fileName.c_str());
            return S_OK;
        }
        if (ID == kPeriod) {
            value->castType = ZTRP_INTEGER_CAST;
            value->value.i = m_period;
            return S_OK;
        }
        return E_FAIL;
    }

    void StartPolling() {
        if (m_timed) {
            SetPollingTime(static_cast<DWORD>(m_period));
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

    const bool m_timed;
    std::string m_fileName = "*.txt";
    int m_period = 100;
};

// A file opened for reading, closed with the scope.
struct CReadFile {
    explicit CReadFile(const std::string& name) : file(std::fopen(name.c_str(), "r")) {}
    ~CReadFile() {
        if (file != nullptr) {
            std::fclose(file);
        }
    }
    CReadFile(const CReadFile&) = delete;
    CReadFile& operator=(const CReadFile&) = delete;
    std::FILE* file;
};

// ---- ConstantFromFile --------------------------------------------------------------------------

class CConstantFromFile : public CFileSource {
public:
    explicit CConstantFromFile(const CLSID* pCLSID)
        : CFileSource(pCLSID, CLSID_MathConstantFromFileSync,
                      "The block reads a constant matrix from a file", 22010) {
        DeclareFileAndPeriod("Input File", kMathDesignRun);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        return pValue != nullptr ? SetCommon(ID, *pValue) : E_FAIL;
    }
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        return pValue != nullptr ? GetCommon(ID, pValue) : E_FAIL;
    }

    STDMETHOD(Init)() override {
        CReadFile file(m_fileName);
        if (file.file == nullptr) {
            PrintError("Invalid File Name \n");
            return E_FAIL;
        }
        const ztr::math::MatrixHeader header = ztr::math::ReadMatrixHeader(file.file);
        if (!ztr::math::IsHoldableHeader(header) ||
            !ztr::math::ReadMatrixValues(file.file, header, &m_values)) {
            PrintMessage("Error in reading data from file \n");
            return E_FAIL;
        }
        m_header = header;
        m_loadedName = m_fileName;
        ZTR_MATRIX_INIT_DATA format{1, header.rows, header.columns};
        SetOutputInitData(0, &format);
        StartPolling();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        if (m_fileName != m_loadedName) {
            if (Reload()) {
                m_loadedName = m_fileName;
            } else {
                PrintError(
                    "Error in reading the new file. The block will continue to hold the old "
                    "one. \n");
                m_fileName = m_loadedName;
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
    bool Reload() {
        CReadFile file(m_fileName);
        if (file.file == nullptr) {
            PrintError("Invalid File Name\n");
            return false;
        }
        const ztr::math::MatrixHeader header = ztr::math::ReadMatrixHeader(file.file);
        if (header.rows != m_header.rows || header.columns != m_header.columns) {
            return false;
        }
        std::vector<double> values;
        if (!ztr::math::ReadMatrixValues(file.file, header, &values)) {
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

class CVectorSequenceFromFile : public CFileSource {
public:
    explicit CVectorSequenceFromFile(const CLSID* pCLSID)
        : CFileSource(pCLSID, CLSID_MathVectorSequenceFromFileSync,
                      "The block reads a sequence of vectors from a file", 22009) {
        DeclareFileAndPeriod("InFile", ZTRP_DESIGNTIME_FLAG);
        SetParamInfo(kRowVector, "Row Vector", "", ZTRP_BOOLEAN_PARAM, ZTRP_DESIGNTIME_FLAG);
        SetParamInfo(kLoop, "Loop", "", ZTRP_BOOLEAN_PARAM, kMathDesignRun);
    }
    ~CVectorSequenceFromFile() override { Close(); }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        if (ID == kRowVector || ID == kLoop) {
            (ID == kRowVector ? m_rowVector : m_loop) = pValue->value.i != 0;
            return S_OK;
        }
        return SetCommon(ID, *pValue);
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        if (ID == kRowVector || ID == kLoop) {
            pValue->castType = ZTRP_INTEGER_CAST;
            pValue->value.i = (ID == kRowVector ? m_rowVector : m_loop) ? 1 : 0;
            return S_OK;
        }
        return GetCommon(ID, pValue);
    }

    STDMETHOD(Init)() override {
        Close();
        m_ended = false;
        m_file = std::fopen(m_fileName.c_str(), "r");
        if (m_file == nullptr) {
            PrintError("Invalid File Name\n");
            return E_FAIL;
        }
        // The length sizes the output: one that cannot be read, or no vector can have, is
        // refused before anything is allocated from it.
        if (!ztr::math::ReadVectorLength(m_file, &m_length) || m_length < 0 ||
            m_length > kMostVectorEntries) {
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
            VectorValue read = ztr::math::ReadVectorValue(m_file, &value);
            if (read == VectorValue::kEnd && m_loop) {
                std::rewind(m_file);
                int header = 0;
                ztr::math::ReadVectorLength(m_file, &header);
                read = ztr::math::ReadVectorValue(m_file, &value);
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

    void Close() {
        if (m_file != nullptr) {
            std::fclose(m_file);
            m_file = nullptr;
        }
    }

    bool m_rowVector = false;
    bool m_loop = false;
    int m_length = 0;
    std::FILE* m_file = nullptr;
    bool m_ended = false;
    std::vector<double> m_vector;
};

}  // namespace

ZTR_COMPONENT(MathConstantFromFile, CConstantFromFile,
              {&CLSID_MathConstantFromFile, "ConstantFromFile", "Qarn_-_University_of_Velmora",
               "2.3", "Math.Matrix.Input;Input.Math.Matrix", true});
ZTR_COMPONENT(MathConstantFromFileSync, CConstantFromFile,
              {&CLSID_MathConstantFromFileSync, "ConstantFromFile_Sync",
               "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.Input;Input.Math.Matrix", true});
ZTR_COMPONENT(MathVectorSequenceFromFile, CVectorSequenceFromFile,
              {&CLSID_MathVectorSequenceFromFile, "VectorSequenceFromFile",
               "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.Input;Input.Math.Matrix", true});
ZTR_COMPONENT(MathVectorSequenceFromFileSync, CVectorSequenceFromFile,
              {&CLSID_MathVectorSequenceFromFileSync, "VectorSequenceFromFile_Sync",
               "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.Input;Input.Math.Matrix", true});
