// The block instance's sampled parameters: one record per declared parameter a block asked to
// sample, under the sampler lock. A pass with no record skips the lock altogether.
#include <cstring>

#include "zontara/core/block_instance.h"
#include "zontara/core/engine_clock.h"

BOOL CBlockInstance::SetSampledParamInfo(int ID, DWORD dwCount, double dLargestChange) {
    if (!IsDeclared(ID))
        return FALSE;
    CAutoSync lock(&m_samplerLock);
    std::unique_ptr<CSampledParamRecord>& pRecord = m_sampled[ID];
    if (!pRecord)
        pRecord = CSampledParamRecord::Make(GetParamInfo(ID)->type);
    const int nWasActive = pRecord->GetCount() > 0 ? 1 : 0;
    pRecord->SetInfo(dwCount, dLargestChange);
    const int nIsActive = pRecord->GetCount() > 0 ? 1 : 0;
    m_nActiveSampled.fetch_add(nIsActive - nWasActive, std::memory_order_acq_rel);
    return TRUE;
}

BOOL CBlockInstance::GetSampledParamValue(int ID, DWORD_PTR* pValue) {
    if (!IsDeclared(ID) || pValue == nullptr)
        return FALSE;
    CAutoSync lock(&m_samplerLock);
    if (!m_sampled[ID])
        return FALSE;
    *pValue = reinterpret_cast<DWORD_PTR>(m_sampled[ID]->GetSamples());
    return TRUE;
}

HRESULT CBlockInstance::SetSampledParamInfo(DWORD dwParamID, DWORD /*dw1*/, DWORD dw2, DWORD dw3,
                                            DWORD dw4, DWORD /*dw5*/) {
    const ULONGLONG ullBits = static_cast<ULONGLONG>(dw3) | (static_cast<ULONGLONG>(dw4) << 32);
    double dLargestChange = 0.0;
    std::memcpy(&dLargestChange, &ullBits, sizeof dLargestChange);
    const int ID = dwParamID <= static_cast<DWORD>(INT32_MAX) ? static_cast<int>(dwParamID) : -1;
    return SetSampledParamInfo(ID, dw2, dLargestChange) ? S_OK : E_FAIL;
}

HRESULT CBlockInstance::GetSampledParamValue(DWORD dwParamID, DWORD_PTR* pValue) {
    const int ID = dwParamID <= static_cast<DWORD>(INT32_MAX) ? static_cast<int>(dwParamID) : -1;
    return GetSampledParamValue(ID, pValue) ? S_OK : E_FAIL;
}

void CBlockInstance::PushParamSample(int ID, const CParamValue& value) {
    if (m_nActiveSampled.load(std::memory_order_acquire) == 0)
        return;
    PushParamSample(ID, value, GetSystemTimeStamp());
}

void CBlockInstance::PushParamSample(int ID, const CParamValue& value, DWORD dwTime) {
    if (!IsDeclared(ID) || !IsStarted())
        return;
    CAutoSync lock(&m_samplerLock);
    CSampledParamRecord* pRecord = m_sampled[ID].get();
    if (pRecord != nullptr && pRecord->GetCount() > 0)
        pRecord->Push(value, dwTime);
}

void CBlockInstance::ResetSampledParams() {
    ResetSampledParams(GetSystemTimeStamp());
}

void CBlockInstance::ResetSampledParams(DWORD dwNow) {
    CAutoSync lock(&m_samplerLock);
    for (std::size_t ID = 0; ID < m_sampled.size(); ++ID) {
        if (!m_sampled[ID])
            continue;
        CParamValue current;
        {
            CAutoSync valueLock(&m_valueLock);
            current = m_blockValues[ID];
        }
        m_sampled[ID]->Reset(current, dwNow);
    }
}

void CBlockInstance::ApplySampledParams(DWORD dwNow) {
    if (m_nActiveSampled.load(std::memory_order_acquire) == 0)
        return;
    CAutoSync lock(&m_samplerLock);
    for (const auto& pRecord : m_sampled) {
        if (pRecord && pRecord->GetCount() > 0)
            pRecord->Fill(dwNow);
    }
}
