#include "cross_correlation.h"

#include <climits>
#include <new>

#include "spl/statistics.h"
#include "zontara/sdk/pin_locks.h"

ZTR_DECLARED_COMPONENT(AddOnsCrossCorrelation, CCrossCorrelation);

STDMETHODIMP CCrossCorrelation::Init() {
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        m_low = m_lowLag;
        m_high = m_highLag;
    }
    if (m_high < m_low) {
        PrintError("CCrossCorrelation::Init -- It must be High Lag >= Low Lag.\n");
        return E_FAIL;
    }
    const long long count = static_cast<long long>(m_high) - m_low + 1;
    const bool row = m_rowVector;
    try {
        if (count > INT_MAX) {
            throw std::bad_alloc();
        }
        m_result.assign(static_cast<std::size_t>(count), 0.0);
    } catch (const std::bad_alloc&) {
        PrintError("CCrossCorrelation::Init -- Too many lags for one vector.\n");
        return E_FAIL;
    }
    const int length = static_cast<int>(count);
    ZTR_MATRIX_INIT_DATA format{1, row ? 1 : length, row ? length : 1};
    SetOutputInitData(0, &format);
    return S_OK;
}

STDMETHODIMP CCrossCorrelation::Check() {
    for (int ID = 0; ID < 2; ++ID) {
        ZTR_MATRIX_INIT_DATA format{};
        if (!ReadMatrixFormat(this, ID, &format)) {
            PrintError(
                "CCrossCorrelation::Init -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        if (format.nRow > 1 && format.nCol > 1) {
            PrintError("CCrossCorrelation::Init -- The inputs must be 1 x n or n x 1 vectors.\n");
            return E_FAIL;
        }
        m_operands[ID].length = format.nRow == 1 ? format.nCol : format.nRow;
        m_operands[ID].real = format.bIsFloat != 0;
    }
    return S_OK;
}

const double* CCrossCorrelation::Values(IDTMatrix* input, const Operand& operand,
                                        std::vector<double>& scratch) {
    if (operand.real) {
        return MatrixEntries<double>(input);
    }
    const int* entries = MatrixEntries<int>(input);
    if (entries == nullptr) {
        return nullptr;
    }
    scratch.assign(entries, entries + operand.length);
    return scratch.data();
}

STDMETHODIMP CCrossCorrelation::Execute(DWORD, DWORD) {
    // Declared in the reverse order of their release: the output goes back first.
    CZtrInputLock firstLock(this);
    CZtrInputLock secondLock(this);
    CZtrOutputLock outputLock(this);
    IDTMatrix* first = firstLock.Lock<IDTMatrix>(0);
    IDTMatrix* second = secondLock.Lock<IDTMatrix>(1);
    IDTMatrix* output = outputLock.Lock<IDTMatrix>(0);
    if (first == nullptr || second == nullptr || output == nullptr) {
        PrintError("CCrossCorrelation::Execute -- An error occurred in the locking phase.\n");
        return E_FAIL;
    }
    if (!IsValid(first) || !IsValid(second)) {
        output->SetValidFlag(FALSE);
        return S_OK;
    }
    const double* a = Values(first, m_operands[0], m_scratch[0]);
    const double* b = Values(second, m_operands[1], m_scratch[1]);
    if (a == nullptr || b == nullptr || m_result.empty()) {
        output->SetValidFlag(FALSE);
        return S_OK;
    }
    nspdCrossCorr(a, m_operands[0].length, b, m_operands[1].length, m_result.data(), m_low, m_high);
    output->SetValidFlag(TRUE);
    output->SetDoubleMatrix(m_result.data());
    return S_OK;
}

STDMETHODIMP CCrossCorrelation::Done() {
    m_result = {};
    m_scratch[0] = {};
    m_scratch[1] = {};
    return S_OK;
}
