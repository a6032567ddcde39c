// The automation server's place in the engine start: its class object, and its objects on the
// session bus for the program's life.
#include "zontara/app/remote_control.h"

#include <atomic>
#include <cstdio>

#include "platform/local_server.h"
#include "remote_bus.h"
#include "remote_objects.h"
#include "zontara/core/manager_remote_control.h"

namespace ztr::remote {

namespace {

constexpr const char* kVersionIndependentProgId = "Zontara.RemoteSystem";

// Every client receives the one system object.
class CRemoteSystemFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRefs; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG nLeft = --m_nRefs;
        if (nLeft == 0)
            delete this;
        return nLeft;
    }
    STDMETHODIMP CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        if (pOuter != nullptr)
            return CLASS_E_NOAGGREGATION;
        const HRESULT hr = TheSystem().QueryInterface(riid, ppv);
        if (SUCCEEDED(hr)) {
            TheSystem().Connect();
            TheSystem().Release();
        }
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    std::atomic<ULONG> m_nRefs{1};
};

// Keeps the objects on the bus while the manager holds it.
class CBusExport final : public IUnknown {
public:
    explicit CBusExport(CRemoteBus* pBus) : m_pBus(pBus) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        if (riid == IID_IUnknown) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRefs; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG nLeft = --m_nRefs;
        if (nLeft == 0) {
            delete m_pBus;
            delete this;
        }
        return nLeft;
    }

private:
    std::atomic<ULONG> m_nRefs{1};
    CRemoteBus* m_pBus;
};

class CHooks final : public IRemoteControlHooks {
public:
    IClassFactory* CreateClassFactory() override { return new CRemoteSystemFactory(); }
    IUnknown* CreateCallback() override {
        auto* pBus =
            new CRemoteBus(TheSystem(),
                           QString::fromStdString(
                               ztr::com::LocalServerBusNameForProgId(kVersionIndependentProgId)),
                           QString::fromStdString(
                               ztr::com::LocalServerRootPathForProgId(kVersionIndependentProgId)));
        std::string strError;
        if (!pBus->Export(&strError)) {
            std::fprintf(stderr, "zontara: remote control is not on the session bus: %s\n",
                         strError.c_str());
            delete pBus;
            return nullptr;
        }
        return new CBusExport(pBus);
    }
};

}  // namespace

IRemoteControlHooks& RemoteControlHooks() {
    static CHooks hooks;
    return hooks;
}

void CompleteRequest(HRESULT hr) {
    TheSystem().GetRequests().Complete(hr);
}

void CompletePatchOutcome(UINT nNotice, HRESULT hr) {
    TheSystem().GetRequests().CompleteOutcome(nNotice, hr);
}

void AttachManager(CManager* pManager) {
    TheSystem().Attach(pManager);
}

}  // namespace ztr::remote
