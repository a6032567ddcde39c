// The matrix shape blocks: Transpose, Concatenate, ExtractWithIndex and GetDescription. Each fixes
// its output's size at Init from the inputs' formats; Execute only moves entries, in the input's
// entry type.
#include <type_traits>

#include "math_block.h"
#include "math_clsids.h"

namespace {

// Runs body(entries-of-type-T getter) for a matrix of integer or real entries.
template <class Body>
void ForEntryType(bool real, Body body) {
    if (real) {
        body(static_cast<double*>(nullptr));
    } else {
        body(static_cast<int*>(nullptr));
    }
}

// ---- Transpose ---------------------------------------------------------------------------------

class CMatrixTranspose : public CZtrDeclaredBlock<CMatrixTranspose> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CMatrixTranspose>(
            MathMeta({.clsid = &CLSID_MathMatrixTranspose,
                      .name = "Transpose",
                      .company = "QARN_KELVORA",
                      .version = "2.2.2",
                      .libraries = "Math.Matrix",
                      .icons = ZtrIcons<22002>,
                      .description = "Tranposes the input matrix. That is, an NxM input matrix is "
                                     "transformed into a MxN matrix, by replacing each entry "
                                     "a(i,j) with a(j,i)."}),
            ZtrInputs<1>{{MatrixInput("Input")}},
            ZtrOutputs<1>{{MatrixOutput("Transposed output")}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        ZTR_MATRIX_INIT_DATA input{};
        if (!ReadMatrixFormat(this, 0, &input)) {
            PrintSevereError("Unable to access input initialization data\n");
            return E_FAIL;
        }
        m_output = {input.bIsFloat, input.nCol, input.nRow};
        SetOutputInitData(0, &m_output);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        const CMatrixPinLocks<> pins(this);
        IDTMatrix* input = pins.Input();
        IDTMatrix* output = pins.Out();
        if (!pins.Held()) {
            return E_FAIL;
        }
        const bool valid = IsValid(input);
        output->SetValidFlag(valid ? TRUE : FALSE);
        if (!valid || EntryCount(m_output) == 0) {
            return S_OK;
        }
        const int rows = m_output.nRow;
        const int columns = m_output.nCol;
        ForEntryType(m_output.bIsFloat != 0, [&](auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            const T* in = MatrixEntries<T>(input);
            T* out = MatrixEntries<T>(output);
            if (in == nullptr || out == nullptr) {
                return;
            }
            // out(i, j) = in(j, i); the input has `rows` columns.
            for (int i = 0; i < rows; ++i) {
                for (int j = 0; j < columns; ++j) {
                    out[static_cast<long>(i) * columns + j] = in[static_cast<long>(j) * rows + i];
                }
            }
        });
        return S_OK;
    }

private:
    ZTR_MATRIX_INIT_DATA m_output{};
};

// ---- Concatenate -------------------------------------------------------------------------------

class CMatrixConcatenate : public CZtrDeclaredBlock<CMatrixConcatenate> {
public:
    enum Mode { kByColumn, kByRow };

    static constexpr auto Declare() {
        return ZtrDeclare<CMatrixConcatenate>(
            MathMeta({.clsid = &CLSID_MathMatrixConcatenate,
                      .name = "Concatenate",
                      .company = "KELVORA_QARN",
                      .version = "1.0",
                      .libraries = "Math.Matrix",
                      .icons = ZtrIcons<22011, 22012>,
                      .description = "This Block appends a matrix to another one \n"}),
            ZtrInputs<2>{{MatrixInput("FirstPart", ZTRIF_REQUIRED_INITIALIZATION),
                          MatrixInput("SecondPart", ZTRIF_REQUIRED_INITIALIZATION)}},
            ZtrOutputs<1>{{MatrixOutput("OutMatrix")}},
            ZtrParams<CMatrixConcatenate, 1>{
                {ZtrParamDecl<CMatrixConcatenate>(0, "Mode", ZTRP_COMBO_PARAM,
                                                  &CMatrixConcatenate::m_mode, ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"By column", "By row">)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int) {
        SetIcon(m_mode);
        return S_OK;
    }

    STDMETHOD(Init)() override {
        if (!ReadMatrixFormat(this, 0, &m_first) || !ReadMatrixFormat(this, 1, &m_second)) {
            PrintError("Invalid value of the  input initialization datatype\n");
            return E_FAIL;
        }
        if ((m_first.bIsFloat != 0) != (m_second.bIsFloat != 0)) {
            PrintError("The input matrix must be of the same type\n");
            return E_FAIL;
        }
        ZTR_MATRIX_INIT_DATA output{};
        if (m_mode == kByColumn) {
            if (m_first.nCol != m_second.nCol) {
                PrintError("Invalid input dimension, number of columns are different\n");
                return E_FAIL;
            }
            output = {m_first.bIsFloat, m_first.nRow + m_second.nRow, m_first.nCol};
        } else {
            if (m_first.nRow != m_second.nRow) {
                PrintError("Invalid input dimension, number of rows are different\n");
                return E_FAIL;
            }
            output = {m_first.bIsFloat, m_first.nRow, m_first.nCol + m_second.nCol};
        }
        SetOutputInitData(0, &output);
        return S_OK;
    }

    // Validity is neither read nor written: the parts are joined as they stand.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        const CMatrixPairLocks pins(this);
        IDTMatrix* first = pins.First();
        IDTMatrix* second = pins.Second();
        IDTMatrix* output = pins.Out();
        if (!pins.Held()) {
            return E_FAIL;
        }
        const int mode = m_mode;
        if (mode != kByColumn && mode != kByRow) {
            return S_OK;
        }
        ForEntryType(m_first.bIsFloat != 0, [&](auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            const T* a = MatrixEntries<T>(first);
            const T* b = MatrixEntries<T>(second);
            T* out = MatrixEntries<T>(output);
            if (out == nullptr) {
                return;
            }
            const int columns = mode == kByColumn ? m_first.nCol : m_first.nCol + m_second.nCol;
            Place(a, m_first, out, columns, 0, 0);
            if (mode == kByColumn) {
                Place(b, m_second, out, columns, m_first.nRow, 0);
            } else {
                Place(b, m_second, out, columns, 0, m_first.nCol);
            }
        });
        return S_OK;
    }

private:
    // Copies a part into the output (of `columns` columns) from (row, column) on.
    template <class T>
    static void Place(const T* part, const ZTR_MATRIX_INIT_DATA& format, T* out, int columns,
                      int row, int column) {
        if (part == nullptr || EntryCount(format) == 0) {
            return;
        }
        for (int i = 0; i < format.nRow; ++i) {
            for (int j = 0; j < format.nCol; ++j) {
                out[static_cast<long>(row + i) * columns + column + j] =
                    part[static_cast<long>(i) * format.nCol + j];
            }
        }
    }

    int m_mode = kByColumn;
    ZTR_MATRIX_INIT_DATA m_first{};
    ZTR_MATRIX_INIT_DATA m_second{};
};

// ---- ExtractWithIndex --------------------------------------------------------------------------

class CExtractWithIndex : public CZtrDeclaredBlock<CExtractWithIndex> {
public:
    enum Mode { kRow, kColumn };

    static constexpr auto Declare() {
        return ZtrDeclare<CExtractWithIndex>(
            MathMeta({.clsid = &CLSID_MathExtractWithIndex,
                      .name = "ExtractWithIndex",
                      .company = "Kelvora - Qarn - University of Velmora",
                      .version = "1.0",
                      .libraries = "Math.Matrix",
                      .icons = ZtrIcons<22018>,
                      .description = "This block extract a row or a column from an input matrix "
                                     "giving the index of the required Row/Column."}),
            ZtrInputs<1>{{MatrixInput("Input matrix")}},
            ZtrOutputs<1>{{MatrixOutput("Output matrix")}},
            ZtrParams<CExtractWithIndex, 2>{
                {ZtrParamDecl<CExtractWithIndex>(0, "Index", ZTRP_INTEGER_PARAM,
                                                 &CExtractWithIndex::m_index, kMathDesignRun)
                     .Min(0),
                 ZtrParamDecl<CExtractWithIndex>(1, "Mode", ZTRP_COMBO_PARAM,
                                                 &CExtractWithIndex::m_mode, ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Extract a row", "Extract a column">)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        if (!ReadMatrixFormat(this, 0, &m_input)) {
            PrintError(
                "CExtractWithIndex::Init -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        ZTR_MATRIX_INIT_DATA output{};
        if (m_mode == kRow) {
            if (m_index < 0 || m_index >= m_input.nRow) {
                PrintError("CExtractWithIndex::Init -- The current index is out of range.\n");
                return E_FAIL;
            }
            output = {m_input.bIsFloat, 1, m_input.nCol};
        } else if (m_mode == kColumn) {
            if (m_index < 0 || m_index >= m_input.nCol) {
                PrintError("CExtractWithIndex::Init -- The current index is out of range.\n\n");
                return E_FAIL;
            }
            output = {m_input.bIsFloat, m_input.nRow, 1};
        } else {
            PrintError("CExtractWithIndex::Init -- The combo parameter is out of range.\n");
            return E_FAIL;
        }
        SetOutputInitData(0, &output);
        m_lastGoodIndex = m_index;
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        const CMatrixPinLocks<> pins(this);
        IDTMatrix* input = pins.Input();
        IDTMatrix* output = pins.Out();
        if (!pins.Held()) {
            PrintError("CExtractWithIndex::Execute -- An error occurred in the locking phase.\n");
            return E_FAIL;
        }
        const bool valid = IsValid(input);
        if (!valid) {
            output->SetValidFlag(FALSE);
            return S_OK;
        }
        const int mode = m_mode;
        if (mode != kRow && mode != kColumn) {
            PrintWarning("CExtractWithIndex::Execute -- The combo parameter is out of range.\n");
            output->SetValidFlag(FALSE);
            return S_OK;
        }
        const int index = m_index;
        const int limit = mode == kRow ? m_input.nRow : m_input.nCol;
        if (index < 0 || index >= limit) {
            // The previous entries go on again, and the parameter shows the index in use.
            PrintWarning("CExtractWithIndex::Execute -- The current index is out of range.\n");
            m_index = m_lastGoodIndex;
            NotifyParamChange(0);
            return S_OK;
        }
        m_lastGoodIndex = index;
        ForEntryType(m_input.bIsFloat != 0, [&](auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            const T* in = MatrixEntries<T>(input);
            T* out = MatrixEntries<T>(output);
            if (in == nullptr || out == nullptr) {
                return;
            }
            const long columns = m_input.nCol;
            if (mode == kRow) {
                for (long j = 0; j < columns; ++j) {
                    out[j] = in[index * columns + j];
                }
            } else {
                for (long i = 0; i < m_input.nRow; ++i) {
                    out[i] = in[i * columns + index];
                }
            }
        });
        output->SetValidFlag(TRUE);
        return S_OK;
    }

private:
    int m_index = 0;
    int m_lastGoodIndex = 0;
    int m_mode = kRow;
    ZTR_MATRIX_INIT_DATA m_input{};
};

// ---- GetDescription ----------------------------------------------------------------------------

class CMatrixDescription : public CZtrDeclaredBlock<CMatrixDescription> {
public:
    enum Information { kRows, kColumns, kEntryType };

    static constexpr auto Declare() {
        return ZtrDeclare<CMatrixDescription>(
            MathMeta(
                {.clsid = &CLSID_MathMatrixDescription,
                 .name = "GetDescription",
                 .company = "QARN_KELVORA",
                 .version = "2.2.2",
                 .libraries = "Math.Matrix",
                 .icons = ZtrIcons<28000>,
                 .description =
                     "Provides information about the input matrix.\nUse the 'Information' combo "
                     "box to choose the type of information provided:\n- if 'Number of Rows' is "
                     "choosen, then the output of the block is the number of rows of the input "
                     "matrix;\n- if 'Number of Columns' is choosen, then the output of the block "
                     "is the number of columns of the input matrix;\n- if 'Type of entrie' is "
                     "selected then the output is 0 if the entries of the input matrix are "
                     "integer number, otherwise the output is 1.\n\n"}),
            ZtrInputs<1>{{MatrixInput("Input matrix", ZTRIF_REQUIRED_INITIALIZATION)}},
            ZtrOutputs<1>{{ScalarOutput("Description of the input matrix")}},
            ZtrParams<CMatrixDescription, 1>{
                {ZtrParamDecl<CMatrixDescription>(0, "Information", ZTRP_COMBO_PARAM,
                                                  &CMatrixDescription::m_information,
                                                  kMathDesignRun)
                     .Options(ZtrLabels<"Number of rows", "Number of columns", "Type of entry">)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        if (!ReadMatrixFormat(this, 0, &m_input)) {
            PrintSevereError(
                "CMatrixDescription::Init -- Failed to access input initialization data\n");
            return E_FAIL;
        }
        DeclareScalarOutput(this, 0, false);
        return S_OK;
    }

    // The input is not locked: its format, kept at Init, is all the block reports.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrOutputLock outputLock(this);
        IDTScalar* output = outputLock.Lock<IDTScalar>(0);
        if (output == nullptr) {
            return E_FAIL;
        }
        output->SetValidFlag(TRUE);
        switch (m_information) {
            case kRows:
                output->SetIntValue(m_input.nRow);
                break;
            case kColumns:
                output->SetIntValue(m_input.nCol);
                break;
            case kEntryType:
                output->SetIntValue(static_cast<int>(m_input.bIsFloat));
                break;
            default:
                PrintError("Undefined operation\n");
                break;
        }
        return S_OK;
    }

private:
    int m_information = kRows;
    ZTR_MATRIX_INIT_DATA m_input{};
};

}  // namespace

ZTR_DECLARED_COMPONENT(MathMatrixTranspose, CMatrixTranspose);
ZTR_DECLARED_COMPONENT(MathMatrixConcatenate, CMatrixConcatenate);
ZTR_DECLARED_COMPONENT(MathExtractWithIndex, CExtractWithIndex);
ZTR_DECLARED_COMPONENT(MathMatrixDescription, CMatrixDescription);
