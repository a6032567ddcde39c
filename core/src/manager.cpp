#include "zontara/core/manager.h"

#include "platform/com.h"
#include "zontara/contract_ids.h"
#include "zontara/core/manager_itf.h"
#include "zontara/core/manager_remote_control.h"
#include "zontara/core/message_levels.h"

CManager::CManager() : m_guiThread(std::this_thread::get_id()) {}

CManager::~CManager() {
    if (m_pClassFactory != nullptr) {
        m_pClassFactory->Release();
    }
    if (m_pRemoteCallback != nullptr) {
        m_pRemoteCallback->Release();
    }
    // Without Uninitialize the catalog goes unsaved, but it does not outlive its host.
    delete m_pLibraryTree;
    delete m_pItf;
}

// ---- Reference counting ------------------------------------------------------------------------

STDMETHODIMP CManager::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (riid == IID_IUnknown) {
        *ppvObject = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    if (riid == IID_IZontaraManager || riid == IID_IZontaraManagerEx) {
        CManagerItf* pItf = ConnectItf();
        *ppvObject = riid == IID_IZontaraManager
                         ? static_cast<void*>(static_cast<IZontaraManager*>(pItf))
                         : static_cast<IZontaraManagerEx*>(pItf);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

CManagerItf* CManager::ConnectItf() {
    std::lock_guard lock(m_refLock);
    m_bNotConnected = FALSE;
    if (m_pItf == nullptr) {
        m_pItf = new CManagerItf(this);
    }
    ++m_nRefCount;
    return m_pItf;
}

STDMETHODIMP_(ULONG) CManager::AddRef() {
    std::lock_guard lock(m_refLock);
    if (m_bNotConnected) {
        return 0;
    }
    return static_cast<ULONG>(++m_nRefCount);
}

STDMETHODIMP_(ULONG) CManager::Release() {
    CManagerItf* pGone = nullptr;
    ULONG nCount = 0;
    {
        std::lock_guard lock(m_refLock);
        if (m_bNotConnected) {
            return 0;
        }
        // A Release without a matching reference must not wrap the count round.
        if (m_nRefCount > 0) {
            --m_nRefCount;
        }
        nCount = static_cast<ULONG>(m_nRefCount);
        if (nCount == 0) {
            pGone = m_pItf;
            m_pItf = nullptr;
        }
    }
    delete pGone;
    return nCount;
}

// ---- Engine start and end ----------------------------------------------------------------------

void CManager::WriteSystem(const char* pszText) {
    Message(0, pszText, MESSAGE_LEVEL_SYSTEM);
}

void CManager::ContinueSystem(const char* pszText) {
    Message(0, pszText, MESSAGE_LEVEL_SYSTEM + MESSAGE_CONTINUATION);
}

BOOL CManager::Initialize(IMessageSink* pMessageBar) {
    m_output.SetSink(pMessageBar);
    WriteSystem("System initialization: \n");
    WriteSystem("\tInitializing COM... ");
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        ContinueSystem("FAILED!\n");
        return FALSE;
    }
    m_bComStarted = TRUE;
    ContinueSystem("Done.\n");

    WriteSystem("\tLoading installed libraries: \n");
    m_pLibraryTree = new CLibraryTree(this);
    m_pLibraryTree->SetPersonalizer(&m_personalization);
    WriteSystem(m_pLibraryTree->Enumerate() ? "System initialization done. \n\n"
                                            : "System initialization FAILED! \n\n");

    StartRemoteControl();
    return TRUE;
}

void CManager::StartRemoteControl() {
    WriteSystem("Starting DCOM Server... ");
    if (m_pRemoteHooks != nullptr) {
        m_pClassFactory = m_pRemoteHooks->CreateClassFactory();
    }
    if (m_pClassFactory == nullptr ||
        FAILED(CoRegisterClassObject(CLSID_ZontaraRemoteSystem, m_pClassFactory,
                                     CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                     &m_dwClassObjectCookie))) {
        m_dwClassObjectCookie = 0;
        ContinueSystem("FAILED!\n");
        return;
    }
    ContinueSystem("Done.\n");
    WriteSystem("Connecting DCOM Server... ");
    m_pRemoteCallback = m_pRemoteHooks->CreateCallback();
    ContinueSystem(m_pRemoteCallback != nullptr ? "Done\n" : "FAILED\n");
}

BOOL CManager::Uninitialize() {
    if (m_pLibraryTree != nullptr) {
        m_pLibraryTree->SaveAndClear();
        delete m_pLibraryTree;
        m_pLibraryTree = nullptr;
    }
    // Ending COM also ends the class-object registration. Only a start that succeeded is ended,
    // so that a failed start does not take away another user's apartment.
    if (m_bComStarted) {
        m_bComStarted = FALSE;
        m_dwClassObjectCookie = 0;
        CoUninitialize();
    }
    return TRUE;
}

HRESULT CManager::Message(DWORD_PTR dwCookie, const char* pszText, int nLevel) {
    return m_output.Message(dwCookie, pszText, nLevel);
}
