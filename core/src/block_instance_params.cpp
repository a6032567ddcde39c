// The block instance's parameters: the block's own, read and set through the block's contract with
// the host's permission and bounds rules, and the four system parameters the engine keeps itself.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/window_message.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/editor_link.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/scheduler.h"

namespace {

// A bound as an integer value takes it: truncated towards zero, within the integers.
int TruncateBound(double dBound) {
    if (std::isnan(dBound))
        return 0;
    return static_cast<int>(
        std::clamp(std::trunc(dBound), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// The bounds SetParam enforces: integer and double parameters by their flags, a boolean 0 and 1,
// a combo its option indexes (none without options).
struct SetBounds {
    bool bHasMin = false;
    bool bHasMax = false;
    double dMin = 0.0;
    double dMax = 0.0;
};

SetBounds BoundsForSet(const ZTR_PARAM_INFO& info) {
    SetBounds bounds;
    switch (info.type) {
        case ZTRP_INTEGER_PARAM:
        case ZTRP_DOUBLE_PARAM:
            bounds.bHasMin = (info.dwFlags & ZTRP_HASMIN_FLAG) != 0;
            bounds.bHasMax = (info.dwFlags & ZTRP_HASMAX_FLAG) != 0;
            bounds.dMin = info.dMin;
            bounds.dMax = info.dMax;
            break;
        case ZTRP_BOOLEAN_PARAM:
            bounds = {true, true, 0.0, 1.0};
            break;
        case ZTRP_COMBO_PARAM:
            if (info.iNumOptions > 0)
                bounds = {true, true, 0.0, static_cast<double>(info.iNumOptions - 1)};
            break;
        default:
            break;
    }
    return bounds;
}

// Brings an integer or double value within the bounds; TRUE when it was outside them.
bool ClampToBounds(CParamValue& value, const SetBounds& bounds) {
    if (value.GetType() == ZTRP_INTEGER_CAST) {
        const int n = value.GetInt();
        if (bounds.bHasMin && n < bounds.dMin) {
            value.SetInt(TruncateBound(bounds.dMin));
            return true;
        }
        if (bounds.bHasMax && n > bounds.dMax) {
            value.SetInt(TruncateBound(bounds.dMax));
            return true;
        }
    } else if (value.GetType() == ZTRP_DOUBLE_CAST) {
        const double d = value.GetDouble();
        if (bounds.bHasMin && d < bounds.dMin) {
            value.SetDouble(bounds.dMin);
            return true;
        }
        if (bounds.bHasMax && d > bounds.dMax) {
            value.SetDouble(bounds.dMax);
            return true;
        }
    }
    return false;
}

bool SameValue(const CParamValue& a, const CParamValue& b) {
    if (a.GetType() != b.GetType())
        return false;
    switch (a.GetType()) {
        case ZTRP_INTEGER_CAST:
            return a.GetInt() == b.GetInt();
        case ZTRP_DOUBLE_CAST:
            return a.GetDouble() == b.GetDouble();
        case ZTRP_STRING_CAST:
            return a.GetString() == b.GetString();
        default:
            return false;  // two undefined values count as different
    }
}

}  // namespace

const ZTR_PARAM_INFO* CBlockInstance::GetParamInfo(int ID) const {
    if (IsDeclared(ID))
        return m_pInfo->GetParam(ID);
    return ID >= GetNumParams() ? GetSystemParamInfo(ID - GetNumParams(), IsActive(), IsActivated())
                                : nullptr;
}

const ZTR_PARAM_INFO* CBlockInstance::GetBlockParamInfo(int ID) const {
    if (IsDeclared(ID)) {
        if (m_pBlockInfo == nullptr || m_pBlockInfo->pParam == nullptr ||
            ID >= m_pBlockInfo->iNumParams)
            return nullptr;
        return &m_pBlockInfo->pParam[ID];
    }
    return GetParamInfo(ID);
}

BOOL CBlockInstance::ReadBlockParam(int ID, ZTR_PARAM_TYPE type, CParamValue* pValue) {
    ZTR_PARAM_VALUE record{};
    record.castType = ZTRP_NO_CAST;
    if (FAILED(m_pBlock->GetParam(ID, &record)))
        return FALSE;
    // The block's own castType is not trusted: the parameter's type says what it filled.
    record.castType = ParamTypeToCast(type);
    pValue->AssignFrom(record);
    return TRUE;
}

HRESULT CBlockInstance::GetParam(int ID, CParamValue* pValue) {
    if (!IsValidID(ID) || pValue == nullptr)
        return E_INVALIDARG;
    CAutoSync lock(&m_valueLock);
    if (IsDeclared(ID)) {
        *pValue = m_blockValues[ID];
        return S_OK;
    }
    switch (ID - GetNumParams()) {
        case kSystemParamRate:
            pValue->SetInt(IsActive() ? GetPriorityIndex() : GetMaxDataRate());
            break;
        case kSystemParamLabel:
            pValue->SetString(m_strLabel);
            break;
        case kSystemParamShowInList:
            pValue->SetInt(m_nShowInList.load(std::memory_order_relaxed));
            break;
        default:  // the activation command has no value
            break;
    }
    return S_OK;
}

HRESULT CBlockInstance::SetParam(int ID, const CParamValue& value) {
    if (!IsParamChangeable(ID))
        return E_FAIL;
    CAutoSync lock(&m_valueLock);
    if (IsDeclared(ID))
        return SetDeclaredParam(ID, value);
    SetSystemParam(ID - GetNumParams(), value);
    return S_OK;
}

HRESULT CBlockInstance::SetDeclaredParam(int ID, const CParamValue& value) {
    const ZTR_PARAM_INFO& info = *GetParamInfo(ID);
    CParamValue sent = value;
    if (ClampToBounds(sent, BoundsForSet(info))) {
        char szText[512];
        std::snprintf(szText, sizeof szText,
                      "Block \"%s\", param ID = %i: overriding SetParam, out of range.\n",
                      m_strName.c_str(), ID);
        Report(szText, MESSAGE_LEVEL_WARNING, FALSE);
    }
    ZTR_PARAM_VALUE record{};
    sent.AssignTo(record);
    const HRESULT hr = m_pBlock->SetParam(ID, &record);
    if (SUCCEEDED(hr)) {
        m_blockValues[ID] = sent;
    } else {
        CParamValue held;
        if (ReadBlockParam(ID, info.type, &held))
            m_blockValues[ID] = held;
    }
    return hr;
}

void CBlockInstance::SetSystemParam(int nOffset, const CParamValue& value) {
    switch (nOffset) {
        case kSystemParamRate:
            if (IsActive()) {
                m_nPriorityIndex.store(std::clamp(value.GetInt(), 0, kNumPriorityIndexes - 1),
                                       std::memory_order_relaxed);
                if (m_pScheduler != nullptr)
                    m_pScheduler->ApplyThreadPriority(TRUE);
            } else {
                m_nMaxDataRate.store(std::max(value.GetInt(), 0), std::memory_order_relaxed);
            }
            break;
        case kSystemParamActivation:
            ToggleActivation();
            break;
        case kSystemParamLabel:
            m_strLabel = value.GetString();
            if (m_pBlockEx != nullptr)
                m_pBlockEx->OnLabelChange();
            PostToView(WM_BLOCK_LABELCHANGED, GetNumParams() + kSystemParamLabel);
            break;
        case kSystemParamShowInList:
            m_nShowInList.store(value.GetInt(), std::memory_order_relaxed);
            break;
        default:
            break;
    }
}

void CBlockInstance::ToggleActivation() {
    const bool bWasActivated = IsActivated();
    if (IsActive() && m_pScheduler != nullptr) {
        if (bWasActivated)
            m_pScheduler->SetStopRequest();
        else
            m_pScheduler->SetStartRequest();
    }
    m_bActivated.store(!bWasActivated, std::memory_order_release);
    if (m_pBlockEx != nullptr)
        m_pBlockEx->OnActivationChange(bWasActivated ? FALSE : TRUE);
    PostToView(WM_BLOCK_PARAMCHANGED, GetNumParams() + kSystemParamActivation);
    if (m_pBlockView != nullptr)
        m_pBlockView->Invalidate();
}

void CBlockInstance::PostToView(UINT nMessage, int ID) const {
    if (m_pBlockView == nullptr || m_pBlockView->GetPatchView() == nullptr)
        return;
    const HWND hWnd = m_pBlockView->GetPatchView()->GetViewWindow();
    if (hWnd != nullptr)
        PostMessage(hWnd, nMessage, reinterpret_cast<WPARAM>(m_pBlockView),
                    static_cast<LPARAM>(ID));
}

void CBlockInstance::PostParamChanged(int nParamID) const {
    PostToView(WM_BLOCK_PARAMCHANGED, nParamID);
}

void CBlockInstance::QueueParamChange(int nParamID, const CParamValue& value) {
    if (m_pScheduler != nullptr)
        m_pScheduler->QueueParamChange(this, nParamID, value);
}

BOOL CBlockInstance::IsParamEnabled(int ID) const {
    return IsValidID(ID) && static_cast<std::size_t>(ID) < m_enabled.size() ? m_enabled[ID] : FALSE;
}

void CBlockInstance::EnableParam(int ID, BOOL bEnable) {
    const BYTE byEnabled = bEnable ? 1 : 0;
    if (ID == -1)
        std::fill(m_enabled.begin(), m_enabled.end(), byEnabled);
    else if (ID >= 0 && static_cast<std::size_t>(ID) < m_enabled.size())
        m_enabled[ID] = byEnabled;
}

BOOL CBlockInstance::IsParamChangeable(int ID) const {
    const ZTR_PARAM_INFO* pInfo = GetParamInfo(ID);
    if (pInfo == nullptr || !IsParamEnabled(ID))
        return FALSE;
    const DWORD dwNeeded = m_pScheduler != nullptr ? ZTRP_RUNTIME_FLAG : ZTRP_DESIGNTIME_FLAG;
    return (pInfo->dwFlags & dwNeeded) != 0;
}

HRESULT CBlockInstance::RefreshParamFromBlock(int ID) {
    if (ID == -1) {
        HRESULT hrFirstFailure = S_OK;
        for (int i = 0; i < GetNumParams(); ++i) {
            const HRESULT hr = RefreshParamFromBlock(i);
            if (FAILED(hr) && SUCCEEDED(hrFirstFailure))
                hrFirstFailure = hr;
        }
        return hrFirstFailure;
    }
    if (!IsDeclared(ID))
        return E_INVALIDARG;
    const ZTR_PARAM_INFO& info = *GetParamInfo(ID);
    if (info.type == ZTRP_COMMAND_PARAM)
        return S_OK;
    CAutoSync lock(&m_valueLock);
    ZTR_PARAM_VALUE record{};
    record.castType = ZTRP_NO_CAST;
    const HRESULT hr = m_pBlock->GetParam(ID, &record);
    if (SUCCEEDED(hr)) {
        record.castType = ParamTypeToCast(info.type);
        m_blockValues[ID].AssignFrom(record);
    }
    return hr;
}

BOOL CBlockInstance::UpdateShownParam(int ID) {
    const ZTR_PARAM_INFO* pInfo = GetParamInfo(ID);
    if (pInfo == nullptr || pInfo->type == ZTRP_COMMAND_PARAM ||
        static_cast<std::size_t>(ID) >= m_shownValues.size())
        return FALSE;
    CAutoSync lock(&m_valueLock);
    CParamValue current = m_shownValues[ID];
    GetParam(ID, &current);
    if (SameValue(current, m_shownValues[ID]))
        return FALSE;
    m_shownValues[ID] = current;
    return TRUE;
}

CParamValue CBlockInstance::GetShownParam(int ID) const {
    CAutoSync lock(&m_valueLock);
    return IsValidID(ID) && static_cast<std::size_t>(ID) < m_shownValues.size() ? m_shownValues[ID]
                                                                                : CParamValue();
}

void CBlockInstance::UpdateParamInfo(int ID) {
    const ZTR_PARAM_INFO* pBlockParam = IsDeclared(ID) ? GetBlockParamInfo(ID) : nullptr;
    if (pBlockParam != nullptr)
        m_pInfo->UpdateParam(ID, *pBlockParam);
}

BOOL CBlockInstance::HaveParamBoundsChanged(int ID) const {
    const ZTR_PARAM_INFO* pBlockParam = IsDeclared(ID) ? GetBlockParamInfo(ID) : nullptr;
    if (pBlockParam == nullptr)
        return FALSE;
    const ZTR_PARAM_INFO& hostParam = *GetParamInfo(ID);
    constexpr DWORD kBoundFlags = ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG;
    return (pBlockParam->dwFlags & kBoundFlags) != (hostParam.dwFlags & kBoundFlags) ||
           pBlockParam->dMin != hostParam.dMin || pBlockParam->dMax != hostParam.dMax;
}

std::string CBlockInstance::GetLabel() const {
    CAutoSync lock(&m_valueLock);
    return m_strLabel;
}

void CBlockInstance::SetLabel(std::string strLabel) {
    CAutoSync lock(&m_valueLock);
    m_strLabel = std::move(strLabel);
}

void CBlockInstance::SetPriorityIndex(int nIndex) {
    m_nPriorityIndex.store(nIndex, std::memory_order_relaxed);
    // Called on the scheduler thread: the dialog's row is refreshed on the GUI thread, through the
    // view's parameter notice.
    PostToView(WM_BLOCK_PARAMCHANGED, GetNumParams() + kSystemParamRate);
}
