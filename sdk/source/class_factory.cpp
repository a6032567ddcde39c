#include "zontara/sdk/class_factory.h"

#include <new>

#include "platform/sync.h"
#include "zontara/sdk/server_state.h"

CZtrClassFactory::CZtrClassFactory(ZtrCreatorFn creator, const CLSID* pCLSID)
    : m_creator(creator), m_pCLSID(pCLSID) {}

CZtrClassFactory::CZtrClassFactory(PlainCreatorFn creator) : m_plainCreator(creator) {}

STDMETHODIMP CZtrClassFactory::QueryInterface(REFIID riid, void** ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    if (!IsFactoryInterface(riid)) {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CZtrClassFactory::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&m_cRef));
}

STDMETHODIMP_(ULONG) CZtrClassFactory::Release() {
    const LONG count = InterlockedDecrement(&m_cRef);
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

STDMETHODIMP CZtrClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter != nullptr && riid != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    IUnknown* component = nullptr;
    const HRESULT created =
        m_creator != nullptr ? m_creator(&component, m_pCLSID) : m_plainCreator(&component);
    if (FAILED(created))
        return created;
    if (component == nullptr)
        return E_FAIL;
    // The component starts with no reference: hold one across the query so that a refused
    // interface destroys it instead of leaking it.
    component->AddRef();
    const HRESULT queried = component->QueryInterface(riid, ppv);
    component->Release();
    return queried;
}

STDMETHODIMP CZtrClassFactory::LockServer(BOOL fLock) {
    if (fLock)
        InterlockedIncrement(&g_cServerLocks);
    else
        InterlockedDecrement(&g_cServerLocks);
    return S_OK;
}

bool CZtrClassFactory::IsFactoryInterface(REFIID riid) {
    return riid == IID_IUnknown || riid == IID_IClassFactory;
}

HRESULT CZtrClassFactory::HandOut(ZtrCreatorFn creator, const CLSID* pCLSID, void** ppv) {
    auto* factory = new (std::nothrow) CZtrClassFactory(creator, pCLSID);
    *ppv = static_cast<IClassFactory*>(factory);
    return factory != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CZtrClassFactory::HandOut(PlainCreatorFn creator, void** ppv) {
    auto* factory = new (std::nothrow) CZtrClassFactory(creator);
    *ppv = static_cast<IClassFactory*>(factory);
    return factory != nullptr ? S_OK : E_OUTOFMEMORY;
}
