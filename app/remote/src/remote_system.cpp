// The system object: the patch collection, the connection point of the output events, the
// messages to the message bar, the time-out of requests and the program's lifetime.
#include "platform/bstr.h"
#include "remote_gui.h"
#include "remote_objects.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_levels.h"

ZTR_SOURCE_VERSION()

namespace ztr::remote {

namespace {

using D = ztr::DispTable<CRemoteSystem>;

// Closes every document and the main window, which ends the program as an ordinary close does.
void CloseProgram() {
    RunOnGui([] {
        CZontaraApp* pApp = CZontaraApp::Get();
        if (pApp == nullptr || pApp->GetMainFrame() == nullptr)
            return;
        pApp->GetDocumentManager().CloseAllDocuments();
        pApp->CloseMainFrame();
    });
}

}  // namespace

HRESULT HandOut(IDispatch* pObject, IDispatch** ppOut) {
    if (ppOut == nullptr)
        return E_POINTER;
    *ppOut = pObject;
    if (pObject == nullptr)
        return E_FAIL;
    pObject->AddRef();
    return S_OK;
}

CRemoteSystem& TheSystem() {
    // Never destroyed: clients and output channels may hold it until the process ends.
    static CRemoteSystem* pSystem = new CRemoteSystem();
    return *pSystem;
}

CRemoteSystem::CRemoteSystem() : m_pCollection(new CRemoteCollection(this)) {}

CRemoteSystem::~CRemoteSystem() {
    m_pCollection->Release();
    if (m_pSink != nullptr)
        m_pSink->Release();
}

std::span<const ztr::DispMember<CRemoteSystem>> CRemoteSystem::DispMembers() {
    static constexpr D::Member kMembers[] = {
        D::Method<&CRemoteSystem::OpenPatch>("OpenPatch", 1),
        D::Method<&CRemoteSystem::OpenDocument>("OpenDocument", 2),
        D::Get<&CRemoteSystem::get_Patches>("Patches", 3),
        D::Get<&CRemoteSystem::get_ActivePatch>("ActivePatch", 4),
        D::Get<&CRemoteSystem::get_Timeout>("Timeout", 5),
        D::Put<&CRemoteSystem::put_Timeout>("Timeout", 5),
        D::Method<&CRemoteSystem::Quit>("Quit", 6),
        D::Method<&CRemoteSystem::Message>("Message", 7),
    };
    return kMembers;
}

STDMETHODIMP CRemoteSystem::QueryInterface(REFIID riid, void** ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IRemoteSystem ||
        riid == IID_IRemoteSystemAttach) {
        *ppv = static_cast<IDispatch*>(this);
    } else if (riid == IID_IConnectionPointContainer) {
        *ppv = static_cast<IConnectionPointContainer*>(this);
    } else if (riid == IID_IConnectionPoint) {
        *ppv = static_cast<IConnectionPoint*>(this);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CRemoteSystem::AddRef() {
    return ++m_nRefs;
}

STDMETHODIMP_(ULONG) CRemoteSystem::Release() {
    ULONG nCount = m_nRefs.load();
    // Never below 0: a release without a reference must not wrap the count round.
    while (nCount > 0 && !m_nRefs.compare_exchange_weak(nCount, nCount - 1)) {
    }
    if (nCount == 1 && m_bConnected.load())
        CloseProgram();
    return nCount > 0 ? nCount - 1 : 0;
}

void CRemoteSystem::Connect() {
    m_bConnected.store(true);
    AddRef();
}

HRESULT CRemoteSystem::Request(UINT nMessage, WPARAM wCommand, const std::string* pPath,
                               std::vector<UINT> notices) {
    return m_requests.SendAndWait(nMessage, wCommand, pPath, std::move(notices),
                                  m_dwTimeout.load());
}

HRESULT CRemoteSystem::OpenPatch(BSTR bstrPath) {
    return m_pCollection->Add(bstrPath, nullptr);
}

HRESULT CRemoteSystem::OpenDocument(BSTR bstrPath) {
    if (bstrPath == nullptr)
        return Request(CMainFrame::kMsgRemoteOpenOrClose, 0, nullptr);
    const std::string strPath = ztr::Utf8FromBstr(bstrPath);
    return Request(CMainFrame::kMsgRemoteOpenOrClose, 0, &strPath);
}

HRESULT CRemoteSystem::get_Patches(IDispatch** ppPatches) {
    return HandOut(m_pCollection, ppPatches);
}

HRESULT CRemoteSystem::get_ActivePatch(IDispatch** ppPatch) {
    return m_pCollection->get_Current(ppPatch);
}

HRESULT CRemoteSystem::get_Timeout(LONG* pTimeout) {
    if (pTimeout == nullptr)
        return E_POINTER;
    *pTimeout = static_cast<LONG>(m_dwTimeout.load());
    return S_OK;
}

HRESULT CRemoteSystem::put_Timeout(LONG nTimeout) {
    m_dwTimeout.store(static_cast<DWORD>(nTimeout));
    return S_OK;
}

HRESULT CRemoteSystem::Quit() {
    CloseProgram();
    return S_OK;
}

HRESULT CRemoteSystem::Message(BSTR bstrText) {
    CManager* pManager = m_pManager.load();
    if (pManager == nullptr)
        return E_FAIL;
    const std::string strText = ztr::Utf8FromBstr(bstrText);
    pManager->Message(0, strText.c_str(), MESSAGE_LEVEL_REMOTE);
    return S_OK;
}

// ---- The connection point of IRemoteOutputEvents: one sink at a time ----------------------------

STDMETHODIMP CRemoteSystem::EnumConnectionPoints(IEnumConnectionPoints** ppEnum) {
    return E_NOTIMPL;
}

STDMETHODIMP CRemoteSystem::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) {
    if (ppCP == nullptr)
        return E_POINTER;
    if (riid != IID_IRemoteOutputEvents) {
        *ppCP = nullptr;
        return E_NOINTERFACE;
    }
    *ppCP = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP CRemoteSystem::GetConnectionInterface(IID*) {
    return E_NOTIMPL;
}

STDMETHODIMP CRemoteSystem::GetConnectionPointContainer(IConnectionPointContainer**) {
    return E_NOTIMPL;
}

STDMETHODIMP CRemoteSystem::EnumConnections(IEnumConnections**) {
    return E_NOTIMPL;
}

STDMETHODIMP CRemoteSystem::Advise(IUnknown* pUnkSink, DWORD* pdwCookie) {
    IRemoteOutputEvents* pNew = nullptr;
    HRESULT hr = E_POINTER;
    if (pUnkSink != nullptr)
        hr = pUnkSink->QueryInterface(IID_IRemoteOutputEvents, reinterpret_cast<void**>(&pNew));
    IRemoteOutputEvents* pOld = nullptr;
    {
        std::lock_guard lock(m_sinkMutex);
        pOld = m_pSink;
        m_pSink = SUCCEEDED(hr) ? pNew : nullptr;
    }
    if (pOld != nullptr)
        pOld->Release();
    if (pdwCookie != nullptr)
        *pdwCookie = 1;
    return hr;
}

STDMETHODIMP CRemoteSystem::Unadvise(DWORD) {
    IRemoteOutputEvents* pOld = nullptr;
    {
        std::lock_guard lock(m_sinkMutex);
        pOld = m_pSink;
        m_pSink = nullptr;
    }
    if (pOld != nullptr)
        pOld->Release();
    return S_OK;
}

IRemoteOutputEvents* CRemoteSystem::GetSink() {
    std::lock_guard lock(m_sinkMutex);
    if (m_pSink != nullptr)
        m_pSink->AddRef();
    return m_pSink;
}

}  // namespace ztr::remote
