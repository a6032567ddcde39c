#include "matrix_blocks.h"

#include <vector>

#include "scalar_operations.h"

using namespace ztr::mathlib;

namespace ztr::mathlib {

ZTR_MATRIX_INIT_DATA InputMatrixShape(CZtrOldSchedulerClient& pins, int ID) {
    ZTR_MATRIX_INIT_DATA shape{};
    ReadMatrixFormat(&pins, ID, &shape);
    return shape;
}

}  // namespace ztr::mathlib

namespace {

IDTMatrix* LockedMatrixInput(CZtrOldSchedulerClient& pins) {
    void* object = nullptr;
    if (FAILED(pins.LockInput(0, &object)) || object == nullptr)
        return nullptr;
    return static_cast<IDTMatrix*>(object);
}

IDTMatrix* LockedMatrixOutput(CZtrOldSchedulerClient& pins) {
    void* object = nullptr;
    if (FAILED(pins.LockOutput(0, &object)) || object == nullptr)
        return nullptr;
    return static_cast<IDTMatrix*>(object);
}

constexpr int kRow = 0;
constexpr int kCol = 1;

}  // namespace

// ---- Row and Col of the entry blocks

template <class Block>
void CMatrixEntryBlock<Block>::TakeShape() {
    m_shape = InputMatrixShape(*this, 0);
    m_shapeKnown = true;
}

template <class Block>
STDMETHODIMP CMatrixEntryBlock<Block>::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue != nullptr && m_shapeKnown && this->m_pScheduler != nullptr) {
        if (ID == kRow && pValue->value.i >= m_shape.nRow) {
            this->Message("Invalid Row Number\n", ZTRM_MESSAGE_LEVEL);
            return S_OK;
        }
        if (ID == kCol && pValue->value.i >= m_shape.nCol) {
            this->Message("Invalid Col Number\n", ZTRM_MESSAGE_LEVEL);
            return S_OK;
        }
    }
    return CZtrOldDeclaredBlock<Block>::SetParam(ID, pValue);
}

template <class Block>
STDMETHODIMP CMatrixEntryBlock<Block>::Check() {
    if (m_row >= m_shape.nRow) {
        this->Message("Invalid Row Number\n", ZTRM_MESSAGE_LEVEL);
        return E_FAIL;
    }
    if (m_col >= m_shape.nCol) {
        this->Message("Invalid Col Number\n", ZTRM_MESSAGE_LEVEL);
        return E_FAIL;
    }
    return S_OK;
}

template <class Block>
STDMETHODIMP CMatrixEntryBlock<Block>::Done() {
    m_shapeKnown = false;
    return S_OK;
}

// ---- GetMatrixEntry

STDMETHODIMP CGetMatrixEntry::Init() {
    TakeShape();
    DeclareOutputKind(*this, 0, m_shape.bIsFloat != 0);
    return S_OK;
}

HRESULT CGetMatrixEntry::OnExecute() {
    IDTMatrix* matrix = LockedMatrixInput(*this);
    if (matrix == nullptr)
        return E_FAIL;
    IDTScalar* entry = LockedOutput(*this, 0);
    if (entry == nullptr) {
        UnlockInput(0);
        return E_FAIL;
    }
    int row, col;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        row = m_row;
        col = m_col;
    }
    LONG valid = FALSE;
    matrix->GetValidFlag(&valid);
    if (valid != FALSE) {
        if (m_shape.bIsFloat != 0) {
            double value = 0.0;
            matrix->GetDoubleValue(row, col, &value);
            entry->SetDoubleValue(value);
        } else {
            int value = 0;
            matrix->GetIntValue(row, col, &value);
            entry->SetIntValue(value);
        }
    } else {
        entry->SetValidFlag(FALSE);
    }
    if (FAILED(UnlockInput(0)))
        return E_FAIL;
    return UnlockOutput(0);
}

// ---- SetMatrixEntry

STDMETHODIMP CSetMatrixEntry::Init() {
    TakeShape();
    return S_OK;
}

// The output is the input: only the entry changes, the valid flag stays.
HRESULT CSetMatrixEntry::OnExecute() {
    IDTMatrix* matrix = LockedMatrixOutput(*this);
    if (matrix == nullptr)
        return E_FAIL;
    int row, col;
    double entry;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        row = m_row;
        col = m_col;
        entry = m_entry;
    }
    if (m_shape.bIsFloat != 0)
        matrix->SetDoubleValue(row, col, entry);
    else
        matrix->SetIntValue(row, col, TruncateToInt(entry));
    return UnlockOutput(0);
}

// ---- MatrixConv

HRESULT CMatrixConv::OnParamChanged(int /*ID*/) {
    SetIcon(ReduceDirection(ParamLock(), m_type));
    return S_OK;
}

STDMETHODIMP CMatrixConv::Init() {
    m_shape = InputMatrixShape(*this, 0);
    const bool isReal = m_shape.bIsFloat != 0;
    if (!InputFitsDirection(*this, m_type, isReal, "matrix"))
        return E_FAIL;
    ZTR_MATRIX_INIT_DATA output{isReal ? 0 : 1, m_shape.nRow, m_shape.nCol};
    return SUCCEEDED(SetOutputInitData(0, &output)) ? S_OK : E_FAIL;
}

// The whole buffer is written, which makes the output valid; the input's flag is not read.
HRESULT CMatrixConv::OnExecute() {
    IDTMatrix* input = LockedMatrixInput(*this);
    if (input == nullptr)
        return E_FAIL;
    IDTMatrix* output = LockedMatrixOutput(*this);
    if (output == nullptr) {
        UnlockInput(0);
        return E_FAIL;
    }
    const std::size_t count =
        m_shape.nRow > 0 && m_shape.nCol > 0
            ? static_cast<std::size_t>(m_shape.nRow) * static_cast<std::size_t>(m_shape.nCol)
            : 0;
    if (m_shape.bIsFloat != 0) {
        double* elements = nullptr;
        input->GetDoubleMatrix(&elements);
        std::vector<int> converted(count);
        for (std::size_t i = 0; elements != nullptr && i < count; ++i)
            converted[i] = TruncateToInt(elements[i]);
        if (elements != nullptr)
            output->SetIntMatrix(converted.data());
    } else {
        int* elements = nullptr;
        input->GetIntMatrix(&elements);
        std::vector<double> converted(count);
        for (std::size_t i = 0; elements != nullptr && i < count; ++i)
            converted[i] = elements[i];
        if (elements != nullptr)
            output->SetDoubleMatrix(converted.data());
    }
    if (FAILED(UnlockInput(0)))
        return E_FAIL;
    return UnlockOutput(0);
}

// ---- MatrixExtract

// The corners may not cross while the patch is locked.
STDMETHODIMP CMatrixExtract::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue != nullptr && m_pScheduler != nullptr) {
        const int v = pValue->value.i;
        const char* refusal = nullptr;
        if (ID == 0 && v > m_secondCol)
            refusal = "Invalid First Col Value\n";
        else if (ID == 1 && v > m_secondRow)
            refusal = "Invalid First Row Value\n";
        else if (ID == 2 && v < m_firstCol)
            refusal = "Invalid Second Col Value\n";
        else if (ID == 3 && v < m_firstRow)
            refusal = "Invalid Second Row Value\n";
        if (refusal != nullptr) {
            Message(refusal, ZTRM_WARNING_LEVEL);
            return S_OK;
        }
    }
    return CZtrOldDeclaredBlock<CMatrixExtract>::SetParam(ID, pValue);
}

// Besides the second corner lying inside the input, the range must not be empty or start before
// the first row or column: such a part has no size a matrix can take.
STDMETHODIMP CMatrixExtract::Init() {
    m_shape = InputMatrixShape(*this, 0);
    if (m_secondCol > m_shape.nCol - 1 || m_secondRow > m_shape.nRow - 1 || m_firstCol < 0 ||
        m_firstRow < 0 || m_firstCol > m_secondCol || m_firstRow > m_secondRow) {
        Message("Invalid Parameter\n", ZTRM_WARNING_LEVEL);
        return E_FAIL;
    }
    m_outRows = m_secondRow - m_firstRow + 1;
    m_outCols = m_secondCol - m_firstCol + 1;
    ZTR_MATRIX_INIT_DATA output{m_shape.bIsFloat, m_outRows, m_outCols};
    return SUCCEEDED(SetOutputInitData(0, &output)) ? S_OK : E_FAIL;
}

HRESULT CMatrixExtract::OnExecute() {
    IDTMatrix* input = LockedMatrixInput(*this);
    if (input == nullptr)
        return E_FAIL;
    LONG valid = FALSE;
    input->GetValidFlag(&valid);
    if (valid == FALSE) {
        // The previous part passes on again, newly stamped.
        if (FAILED(UnlockInput(0)) || LockedMatrixOutput(*this) == nullptr)
            return E_FAIL;
        return UnlockOutput(0);
    }
    IDTMatrix* output = LockedMatrixOutput(*this);
    if (output == nullptr) {
        UnlockInput(0);
        return E_FAIL;
    }
    for (int r = 0; r < m_outRows; ++r) {
        for (int c = 0; c < m_outCols; ++c) {
            if (m_shape.bIsFloat != 0) {
                double value = 0.0;
                input->GetDoubleValue(m_firstRow + r, m_firstCol + c, &value);
                output->SetDoubleValue(r, c, value);
            } else {
                int value = 0;
                input->GetIntValue(m_firstRow + r, m_firstCol + c, &value);
                output->SetIntValue(r, c, value);
            }
        }
    }
    if (FAILED(UnlockInput(0)))
        return E_FAIL;
    return UnlockOutput(0);
}

// ---- MatrixGenerator

HRESULT CMatrixGenerator::OnParamChanged(int ID) {
    constexpr int kPeriod = 5;
    if (ID == kPeriod && m_pScheduler != nullptr) {
        int period;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            period = m_period;
        }
        SetPollingTime(static_cast<DWORD>(period));
    }
    return S_OK;
}

STDMETHODIMP CMatrixGenerator::Init() {
    ZTR_MATRIX_INIT_DATA output{m_type == 0 ? 1 : 0, m_rows, m_cols};
    if (FAILED(SetOutputInitData(0, &output)))
        return E_FAIL;
    SetPollingTime(static_cast<DWORD>(m_period));
    return S_OK;
}

HRESULT CMatrixGenerator::OnExecute() {
    IDTMatrix* output = LockedMatrixOutput(*this);
    if (output == nullptr)
        return S_OK;
    int integerValue;
    double realValue;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        integerValue = m_integerValue;
        realValue = m_realValue;
    }
    output->SetValidFlag(TRUE);
    const std::size_t count = m_rows > 0 && m_cols > 0 ? static_cast<std::size_t>(m_rows) *
                                                             static_cast<std::size_t>(m_cols)
                                                       : 0;
    if (m_type == 0) {
        std::vector<double> elements(count, realValue);
        output->SetDoubleMatrix(elements.data());
    } else {
        std::vector<int> elements(count, integerValue);
        output->SetIntMatrix(elements.data());
    }
    return UnlockOutput(0);
}
