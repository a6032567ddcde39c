#include "zontara/core/manager_itf.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/window_message.h"
#include "zontara/contract_ids.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/editor_link.h"
#include "zontara/core/manager.h"
#include "zontara/core/manager_host.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/system_params.h"
#include "zontara/core/view_notices.h"

namespace {

CEngineBlockView* ViewOf(DWORD_PTR dwCookie) {
    return reinterpret_cast<CEngineBlockView*>(dwCookie);
}

// The instance behind a cookie; NULL for a cookie of no block.
CBlockInstance* InstanceOf(DWORD_PTR dwCookie) {
    CEngineBlockView* pView = ViewOf(dwCookie);
    return pView != nullptr ? pView->GetBlockInstance() : nullptr;
}

CEnginePatchView* PatchViewOf(DWORD_PTR dwCookie) {
    CEngineBlockView* pView = ViewOf(dwCookie);
    return pView != nullptr ? pView->GetPatchView() : nullptr;
}

// The window of the view of the block's patch, to which every notice about the block goes.
HWND ViewWindowOf(DWORD_PTR dwCookie) {
    CEnginePatchView* pPatchView = PatchViewOf(dwCookie);
    return pPatchView != nullptr ? pPatchView->GetViewWindow() : nullptr;
}

// A patch without a view window has no one to tell.
void PostNotice(DWORD_PTR dwCookie, UINT nMessage, LPARAM lParam) {
    if (HWND hWnd = ViewWindowOf(dwCookie); hWnd != nullptr) {
        PostMessage(hWnd, nMessage, static_cast<WPARAM>(dwCookie), lParam);
    }
}

// The block's dialog while its window exists, else NULL.
CEngineBlockDialog* OpenDialogOf(DWORD_PTR dwCookie) {
    CEngineBlockDialog* pDialog = ViewOf(dwCookie)->GetBlockDialog();
    return pDialog != nullptr && pDialog->IsOpen() ? pDialog : nullptr;
}

}  // namespace

// ---- IUnknown ----------------------------------------------------------------------------------

STDMETHODIMP CManagerItf::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (riid == IID_IUnknown) {
        *ppvObject = static_cast<IUnknown*>(m_pOwner);
    } else if (riid == IID_IZontaraManager) {
        *ppvObject = static_cast<IZontaraManager*>(this);
    } else if (riid == IID_IZontaraManagerEx) {
        *ppvObject = static_cast<IZontaraManagerEx*>(this);
    } else {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    m_pOwner->AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CManagerItf::AddRef() {
    {
        std::lock_guard lock(m_pOwner->m_refLock);
        m_pOwner->m_bNotConnected = FALSE;
    }
    return m_pOwner->AddRef();
}

// May destroy this object: nothing of it is used after the owner's Release.
STDMETHODIMP_(ULONG) CManagerItf::Release() {
    CManager* pOwner = m_pOwner;
    {
        std::lock_guard lock(pOwner->m_refLock);
        pOwner->m_bNotConnected = FALSE;
    }
    return pOwner->Release();
}

// ---- IZontaraManager ---------------------------------------------------------------------------

int CManagerItf::MapBlockLevel(int nLevel) {
    const int nBase = nLevel >= MESSAGE_CONTINUATION ? nLevel - MESSAGE_CONTINUATION : nLevel;
    return nBase >= ZTRM_MESSAGE_LEVEL && nBase <= ZTRM_SEVERE_ERROR_LEVEL ? nLevel + 1 : nLevel;
}

STDMETHODIMP CManagerItf::Message(DWORD_PTR dwCookie, LPSTR lpMsg, ZTR_ERROR_LEVEL eLevel) {
    return m_pOwner->Message(dwCookie, lpMsg, MapBlockLevel(eLevel));
}

STDMETHODIMP CManagerItf::SetIcon(DWORD_PTR dwCookie, int iIconIndex) {
    if (InstanceOf(dwCookie) == nullptr) {
        return E_FAIL;
    }
    // The block view swaps the icon through the catalog's icon cache, whose lock makes this safe
    // from the block's thread.
    ViewOf(dwCookie)->SetIcon(iIconIndex);
    return S_OK;
}

STDMETHODIMP CManagerItf::GetLabel(DWORD_PTR dwCookie, char* pchLabel, int nMaxCount) {
    CBlockInstance* pInstance = InstanceOf(dwCookie);
    if (pInstance == nullptr || pchLabel == nullptr || nMaxCount < 1) {
        return E_FAIL;
    }
    const std::string strLabel = pInstance->GetLabel();
    const std::size_t nCopy = std::min(strLabel.size(), static_cast<std::size_t>(nMaxCount - 1));
    std::memcpy(pchLabel, strLabel.data(), nCopy);
    pchLabel[nCopy] = '\0';
    return S_OK;
}

STDMETHODIMP CManagerItf::GetParentHWND(DWORD_PTR /*dwCookie*/, HWND* phWnd) {
    if (phWnd == nullptr) {
        return E_FAIL;
    }
    IManagerHost* pHost = m_pOwner->GetHost();
    *phWnd = pHost != nullptr ? pHost->GetMainWindow() : nullptr;
    return S_OK;
}

STDMETHODIMP CManagerItf::UpdatePaint(DWORD_PTR dwCookie) {
    if (InstanceOf(dwCookie) == nullptr) {
        return E_FAIL;
    }
    PostNotice(dwCookie, WM_BLOCK_UPDATEPAINT, 0);
    return S_OK;
}

STDMETHODIMP CManagerItf::NotifyParamChange(DWORD_PTR dwCookie, int ID) {
    CBlockInstance* pInstance = InstanceOf(dwCookie);
    if (pInstance == nullptr) {
        return E_FAIL;
    }
    const HRESULT hr = pInstance->RefreshParamFromBlock(ID);
    // A block that widens or narrows a parameter's range as another parameter is set does so
    // on the GUI thread, often while a patch loads its values one after another: the range
    // must hold before the next value is set, not when the notice comes round.
    if (SUCCEEDED(hr) && m_pOwner->IsGuiThread()) {
        ViewOf(dwCookie)->TakeParamBounds(ID);
    }
    if (SUCCEEDED(hr) && OpenDialogOf(dwCookie) != nullptr) {
        PostNotice(dwCookie, WM_BLOCK_PARAMCHANGED, ID);
    }
    return hr;
}

STDMETHODIMP CManagerItf::NotifyPrivateDataChange(DWORD_PTR dwCookie) {
    if (InstanceOf(dwCookie) == nullptr) {
        return E_FAIL;
    }
    PostNotice(dwCookie, WM_BLOCK_PRIVATEDATACHANGED, 0);
    return S_OK;
}

STDMETHODIMP CManagerItf::NotifyBlockInfoChange(DWORD_PTR dwCookie) {
    if (InstanceOf(dwCookie) == nullptr) {
        return E_FAIL;
    }
    CEngineBlockView* pView = ViewOf(dwCookie);
    if (ViewWindowOf(dwCookie) == nullptr) {
        pView->OnExportChanged(TRUE);
        return S_OK;
    }
    // The pins are the editor's: on the GUI thread they follow at once; from a block's thread
    // the notice alone carries the whole refresh to the GUI thread.
    if (m_pOwner->IsGuiThread()) {
        pView->OnExportChanged(FALSE);
    }
    PostNotice(dwCookie, WM_BLOCK_INFOCHANGED, 0);
    return S_OK;
}

STDMETHODIMP CManagerItf::NotifyCustomDlgChange(DWORD_PTR dwCookie) {
    if (InstanceOf(dwCookie) == nullptr) {
        return E_FAIL;
    }
    if (CEngineBlockDialog* pDialog = OpenDialogOf(dwCookie)) {
        pDialog->EnableApply(TRUE);
    }
    return S_OK;
}

STDMETHODIMP CManagerItf::EnableParam(DWORD_PTR dwCookie, int ID, BOOL bEnable) {
    CBlockInstance* pInstance = InstanceOf(dwCookie);
    if (pInstance == nullptr) {
        return E_FAIL;
    }
    pInstance->EnableParam(ID, bEnable);
    if (CEngineBlockDialog* pDialog = OpenDialogOf(dwCookie)) {
        pDialog->EnableParam(ID, bEnable);
    }
    return S_OK;
}

STDMETHODIMP CManagerItf::StopPatch(DWORD_PTR dwCookie) {
    CEnginePatchView* pPatchView = PatchViewOf(dwCookie);
    if (pPatchView == nullptr) {
        return E_FAIL;
    }
    if (IManagerHost* pHost = m_pOwner->GetHost()) {
        pHost->StopPatch(pPatchView);
    }
    return S_OK;
}

STDMETHODIMP CManagerItf::UnlockPatch(DWORD_PTR dwCookie) {
    CEnginePatchView* pPatchView = PatchViewOf(dwCookie);
    if (pPatchView == nullptr) {
        return E_FAIL;
    }
    if (IManagerHost* pHost = m_pOwner->GetHost()) {
        pHost->ToggleLock(pPatchView);
    }
    return S_OK;
}

STDMETHODIMP CManagerItf::QuitZontara(DWORD_PTR dwCookie, DWORD dwFlags) {
    CEnginePatchView* pPatchView = PatchViewOf(dwCookie);
    if (pPatchView == nullptr) {
        return E_FAIL;
    }
    // The request is stored before the unlock starts, so that the release finds it.
    if (IManagerHost* pHost = m_pOwner->GetHost()) {
        pHost->SetQuitRequest(dwFlags);
        pHost->ToggleLock(pPatchView);
    }
    return S_OK;
}

// ---- IZontaraManagerEx -------------------------------------------------------------------------

STDMETHODIMP CManagerItf::SetBlockActivation(DWORD_PTR dwCookie, BOOL bActive) {
    CBlockInstance* pInstance = InstanceOf(dwCookie);
    if (pInstance == nullptr) {
        return E_FAIL;
    }
    if ((pInstance->IsActivated() != 0) != (bActive != 0)) {
        // The activation command toggles whatever value it is given.
        pInstance->SetParam(pInstance->GetNumParams() + kSystemParamActivation, CParamValue());
    }
    return S_OK;
}

STDMETHODIMP CManagerItf::GetBlockActivation(DWORD_PTR dwCookie, BOOL* pbActive) {
    CBlockInstance* pInstance = InstanceOf(dwCookie);
    if (pInstance == nullptr || pbActive == nullptr) {
        return E_FAIL;
    }
    *pbActive = pInstance->IsActivated() ? TRUE : FALSE;
    return S_OK;
}

STDMETHODIMP CManagerItf::IsParamEnabled(DWORD_PTR dwCookie, int ID, BOOL* pbEnabled) {
    CBlockInstance* pInstance = InstanceOf(dwCookie);
    if (pInstance == nullptr || pbEnabled == nullptr) {
        return E_FAIL;
    }
    *pbEnabled = pInstance->IsParamEnabled(ID) ? TRUE : FALSE;
    return S_OK;
}
