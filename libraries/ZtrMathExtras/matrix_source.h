// What the matrix Constant and Generator blocks share: the size and kind parameters of the matrix
// they send, and their two variants, picked from the class id each is created with: a timed one,
// active and polling with a "Period", and a Sync one, passive and sent at every datum on an input
// of any datatype.
#pragma once

#include "math_block.h"

class CMatrixSourceBlock : public CZtrBlock {
protected:
    enum { kNumRows, kNumColumns, kType };
    enum Kind { kReal, kInteger };

    CMatrixSourceBlock(const CLSID* pCLSID, REFCLSID syncClsid)
        : CZtrBlock(pCLSID), m_timed(pCLSID == nullptr || *pCLSID != syncClsid) {
        if (m_timed) {
            SetActivePolling();
        } else {
            SetPassive();
        }
    }

    // NumRows, NumColumns (at most maxColumns when it is above 0) and Type; then "Period" as
    // parameter periodId (timed) or input 0 named syncName (Sync); and the output matrix.
    void DeclareSource(int periodId, int maxColumns, LPCSTR syncName) {
        SetParamInfo(kNumRows, "NumRows", nullptr, ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG);
        SetIntegerMin(kNumRows, 1);
        SetParamInfo(
            kNumColumns, "NumColumns", nullptr, ZTRP_INTEGER_PARAM,
            ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG | (maxColumns > 0 ? ZTRP_HASMAX_FLAG : 0));
        SetIntegerMin(kNumColumns, 1);
        if (maxColumns > 0) {
            SetIntegerMax(kNumColumns, maxColumns);
        }
        SetParamInfo(kType, "Type", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
        SetComboItemLabel(kType, kReal, "Real");
        SetComboItemLabel(kType, kInteger, "Integer");
        if (m_timed) {
            SetParamInfo(periodId, "Period", "ms", ZTRP_INTEGER_PARAM,
                         kMathDesignRun | ZTRP_HASMIN_FLAG);
            SetIntegerMin(periodId, 1);
        } else {
            SetInputInfo(0, syncName, GUID_NULL, IID_IZontaraDatatype, kRequiredInput);
        }
        SetOutputInfo(0, "OutputMatrix", CLSID_DTMatrix, IID_IDTMatrix, -1, -1);
    }

    // A new period reaches the scheduler at once while the block is connected to it; the Sync
    // variant has none.
    HRESULT SetPeriod(int value) {
        if (!m_timed) {
            return E_FAIL;
        }
        m_period = value;
        if (IsConnectedToScheduler()) {
            SetPollingTime(static_cast<DWORD>(m_period));
        }
        return S_OK;
    }
    HRESULT GetPeriod(ZTR_PARAM_VALUE* pValue) const {
        return m_timed ? Answer(pValue, m_period) : E_FAIL;
    }
    // At Init: the timed variant polls every period.
    void StartPolling() {
        if (m_timed) {
            SetPollingTime(static_cast<DWORD>(m_period));
        }
    }

    static HRESULT Answer(ZTR_PARAM_VALUE* pValue, int value) {
        pValue->castType = ZTRP_INTEGER_CAST;
        pValue->value.i = value;
        return S_OK;
    }

private:
    const bool m_timed;
    int m_period = 100;
};
