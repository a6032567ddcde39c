// The patch collection and the patch objects: opening patch files, the run commands, and the
// snapshot of a patch's blocks taken when it is opened.
#include "platform/bstr.h"
#include "remote_gui.h"
#include "remote_objects.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/patch_data.h"
#include "zontara/core/view_notices.h"

ZTR_SOURCE_VERSION()

namespace ztr::remote {

namespace {

using C = ztr::DispTable<CRemoteCollection>;
using P = ztr::DispTable<CRemotePatch>;

// The patch model of the patch window activated last; nullptr without one.
CPatchData* ActivePatchData() {
    CZontaraView* pView = ActivePatchWindow();
    CPatchView* pPatch = pView != nullptr ? pView->GetPatchView() : nullptr;
    return pPatch != nullptr ? pPatch->GetPatchData() : nullptr;
}

}  // namespace

// ---- The collection -----------------------------------------------------------------------------

CRemoteCollection::CRemoteCollection(CRemoteSystem* pSystem)
    : CRemoteObject(IID_IRemoteCollection, pSystem) {}

CRemoteCollection::~CRemoteCollection() {
    for (CRemotePatch* pPatch : m_patches)
        pPatch->Release();
}

std::span<const ztr::DispMember<CRemoteCollection>> CRemoteCollection::DispMembers() {
    static constexpr C::Member kMembers[] = {
        C::Get<&CRemoteCollection::get_Count>("Count", 1),
        C::Get<&CRemoteCollection::get_Parent>("Parent", 2),
        C::Get<&CRemoteCollection::get_Current>("Current", 3),
        C::Method<&CRemoteCollection::Item>("Item", 4),
        C::Method<&CRemoteCollection::Add>("Add", 5),
    };
    return kMembers;
}

HRESULT CRemoteCollection::get_Count(LONG* pCount) {
    if (pCount == nullptr)
        return E_POINTER;
    std::lock_guard lock(m_mutex);
    *pCount = static_cast<LONG>(m_patches.size());
    return S_OK;
}

HRESULT CRemoteCollection::get_Parent(IDispatch** ppSystem) {
    return HandOut(m_pSystem, ppSystem);
}

HRESULT CRemoteCollection::get_Current(IDispatch** ppPatch) {
    if (ppPatch == nullptr)
        return E_POINTER;
    std::lock_guard lock(m_mutex);
    *ppPatch = nullptr;
    return m_nCurrent < 0 ? E_FAIL : HandOut(m_patches[m_nCurrent], ppPatch);
}

HRESULT CRemoteCollection::Item(LONG nIndex, IDispatch** ppPatch) {
    if (ppPatch == nullptr)
        return E_POINTER;
    std::lock_guard lock(m_mutex);
    *ppPatch = nullptr;
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_patches.size())
        return E_FAIL;
    return HandOut(m_patches[nIndex], ppPatch);
}

HRESULT CRemoteCollection::Add(BSTR bstrPath, IDispatch** ppPatch) {
    if (ppPatch != nullptr)
        *ppPatch = nullptr;
    auto* pPatch = new CRemotePatch(m_pSystem);
    if (FAILED(pPatch->Open(bstrPath))) {
        pPatch->Release();
        return E_FAIL;
    }
    std::lock_guard lock(m_mutex);
    m_patches.push_back(pPatch);
    m_nCurrent = static_cast<int>(m_patches.size()) - 1;
    return ppPatch != nullptr ? HandOut(pPatch, ppPatch) : S_OK;
}

// ---- A patch ------------------------------------------------------------------------------------

CRemotePatch::CRemotePatch(CRemoteSystem* pSystem) : CRemoteObject(IID_IRemotePatch, pSystem) {}

CRemotePatch::~CRemotePatch() {
    if (m_pBlocks != nullptr)
        m_pBlocks->Release();
}

std::span<const ztr::DispMember<CRemotePatch>> CRemotePatch::DispMembers() {
    static constexpr P::Member kMembers[] = {
        P::Method<&CRemotePatch::Lock>("Lock", 1),
        P::Method<&CRemotePatch::Start>("Start", 2),
        P::Method<&CRemotePatch::Stop>("Stop", 3),
        P::Method<&CRemotePatch::Unlock>("Unlock", 4),
        P::Method<&CRemotePatch::Open>("Open", 5),
        P::Method<&CRemotePatch::Close>("Close", 6),
        P::Get<&CRemotePatch::get_IsLocked>("IsLocked", 7),
        P::Get<&CRemotePatch::get_IsRunning>("IsRunning", 8),
        P::Get<&CRemotePatch::get_Blocks>("Blocks", 9),
        P::Get<&CRemotePatch::get_Parent>("Parent", 10),
    };
    return kMembers;
}

int CRemotePatch::ActivePatchLocked() {
    int nLocked = -1;
    RunOnGui([&] {
        CZontaraView* pView = ActivePatchWindow();
        CZontaraDoc* pDocument = pView != nullptr ? pView->GetDocument() : nullptr;
        if (pDocument != nullptr)
            nLocked = pDocument->IsPatchLocked() ? 1 : 0;
    });
    return nLocked;
}

HRESULT CRemotePatch::Command(UINT nCommand, bool bNeedsLocked, LONG nStateAfter,
                              std::vector<UINT> notices) {
    std::lock_guard serve(m_pSystem->RunCommands());
    if (ActivePatchLocked() != (bNeedsLocked ? 1 : 0))
        return E_FAIL;
    const HRESULT hr =
        m_pSystem->Request(CMainFrame::kMsgCommand, nCommand, nullptr, std::move(notices));
    // The state follows what the patch really did, so that IsLocked, IsRunning and the
    // permission to set parameters stay true.
    if (SUCCEEDED(hr))
        m_nState.store(nStateAfter);
    return hr;
}

HRESULT CRemotePatch::Lock() {
    return Command(kCmdUnlock, false, 1, {WM_PATCH_INITIALIZED, WM_PATCH_INITFAILED});
}

HRESULT CRemotePatch::Start() {
    return Command(kCmdStart, true, 2, {WM_PATCH_STARTED, WM_PATCH_STARTFAILED});
}

HRESULT CRemotePatch::Stop() {
    return Command(kCmdStop, true, 1, {WM_PATCH_STOPPED});
}

HRESULT CRemotePatch::Unlock() {
    // Complete when the patch is released, so that a client's next command finds it unlocked.
    return Command(kCmdUnlock, true, 0, {WM_PATCH_RELEASED, WM_PATCH_RELEASEFAILED});
}

HRESULT CRemotePatch::Open(BSTR bstrPath) {
    const std::string strPath = ztr::Utf8FromBstr(bstrPath);
    const HRESULT hr = m_pSystem->Request(CMainFrame::kMsgRemoteOpen, 0, &strPath);
    if (FAILED(hr))
        return hr;
    auto* pBlocks = new CRemoteBlockCollection(m_pSystem, this);
    RunOnGui([&] {
        // A hidden run activates no window: the opened patch's manager writes the messages.
        if (CZontaraApp* pApp = CZontaraApp::Get())
            m_pSystem->AttachIfNone(pApp->GetManager());
        CPatchData* pData = ActivePatchData();
        if (pData == nullptr)
            return;
        for (CBlockInstance* pInstance : pData->GetBlocks())
            pBlocks->Append(new CRemoteBlock(m_pSystem, this, pData, pInstance));
    });
    IDispatch* pOld = nullptr;
    {
        std::lock_guard lock(m_mutex);
        pOld = m_pBlocks;
        m_pBlocks = pBlocks;
    }
    if (pOld != nullptr)
        pOld->Release();
    return hr;
}

HRESULT CRemotePatch::Close() {
    const HRESULT hr = m_pSystem->Request(CMainFrame::kMsgRemoteOpenOrClose, 0, nullptr);
    if (FAILED(hr))
        return hr;
    IDispatch* pOld = nullptr;
    {
        std::lock_guard lock(m_mutex);
        pOld = m_pBlocks;
        m_pBlocks = nullptr;
    }
    if (pOld != nullptr)
        pOld->Release();
    m_nState.store(0);
    return hr;
}

HRESULT CRemotePatch::get_IsLocked(LONG* pLocked) {
    if (pLocked == nullptr)
        return E_POINTER;
    // A running patch is locked too.
    *pLocked = m_nState.load() != 0 ? 1 : 0;
    return S_OK;
}

HRESULT CRemotePatch::get_IsRunning(LONG* pRunning) {
    if (pRunning == nullptr)
        return E_POINTER;
    *pRunning = m_nState.load() == 2 ? 1 : 0;
    return S_OK;
}

HRESULT CRemotePatch::get_Blocks(IDispatch** ppBlocks) {
    if (ppBlocks == nullptr)
        return E_POINTER;
    std::lock_guard lock(m_mutex);
    *ppBlocks = nullptr;
    return m_pBlocks == nullptr ? E_FAIL : HandOut(m_pBlocks, ppBlocks);
}

HRESULT CRemotePatch::get_Parent(IDispatch** ppSystem) {
    return HandOut(m_pSystem, ppSystem);
}

}  // namespace ztr::remote
