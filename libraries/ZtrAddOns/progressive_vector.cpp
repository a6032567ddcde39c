#include "progressive_vector.h"

#include <new>

#include "zontara/sdk/pin_locks.h"

ZTR_DECLARED_VARIANT(AddOnsProgressiveVector, CProgressiveVector);
ZTR_DECLARED_VARIANT(AddOnsProgressiveVectorSync, CProgressiveVector);

CProgressiveVector::CProgressiveVector(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
    // The Sync variant runs on its input, so it has no period.
    if (!Polling()) {
        m_period = 0;
    }
}

void CProgressiveVector::Fill() {
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        // Past the int range the numbers wrap, as 32-bit arithmetic does.
        m_values[i] = static_cast<int>(static_cast<unsigned>(m_start) + static_cast<unsigned>(i));
    }
}

HRESULT CProgressiveVector::OnParamChanged(int ID) {
    if (ID == kPeriod && Polling() && IsConnectedToScheduler()) {
        SetPollingTime(static_cast<DWORD>(m_period));
    } else if (ID == kStart) {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        Fill();
    }
    return S_OK;
}

STDMETHODIMP CProgressiveVector::Init() {
    int dimension = 0;
    bool row = false;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        dimension = m_dimension;
        row = m_rowVector;
    }
    if (dimension < 1) {
        PrintError("CProgressiveVector::Init -- The dimension must be at least 1.\n");
        return E_FAIL;
    }
    ZTR_MATRIX_INIT_DATA format{0, row ? 1 : dimension, row ? dimension : 1};
    SetOutputInitData(0, &format);
    if (Polling()) {
        SetPollingTime(static_cast<DWORD>(m_period));
    }
    ztr::sdk::CParamLockGuard guard(ParamLock());
    try {
        m_values.assign(static_cast<std::size_t>(dimension), 0);
    } catch (const std::bad_alloc&) {
        PrintError("CProgressiveVector::Init -- Not enough memory for the vector.\n");
        return E_FAIL;
    }
    Fill();
    return S_OK;
}

STDMETHODIMP CProgressiveVector::Execute(DWORD, DWORD) {
    CZtrOutputLock outputLock(this);
    IDTMatrix* output = outputLock.Lock<IDTMatrix>(0);
    if (output == nullptr) {
        PrintError("CProgressiveVector::Execute -- An error occurred while locking the output.\n");
        return E_FAIL;
    }
    output->SetValidFlag(TRUE);
    ztr::sdk::CParamLockGuard guard(ParamLock());
    if (!m_values.empty()) {
        output->SetIntMatrix(m_values.data());
    }
    return S_OK;
}

STDMETHODIMP CProgressiveVector::Done() {
    ztr::sdk::CParamLockGuard guard(ParamLock());
    m_values = {};
    return S_OK;
}
