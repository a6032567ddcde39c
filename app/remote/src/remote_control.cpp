// The automation server's place in the engine start: its class object, and its objects on the
// session bus for the program's life.
#include "zontara/app/remote/remote_control.h"

#include <atomic>
#include <cstdio>

#include "platform/com_object.h"
#include "platform/local_server.h"
#include "remote_bus.h"
#include "remote_objects.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/manager_remote_control.h"

ZTR_SOURCE_VERSION()

namespace ztr::remote {

namespace {

constexpr const char* kVersionIndependentProgId = "Zontara.RemoteSystem";

// Every client receives the one system object.
class CRemoteSystemFactory final : public ztr::ComObject<IClassFactory> {
public:
    bool Answers(REFIID riid) const override { return riid == IID_IClassFactory; }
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
};

// Keeps the objects on the bus while the manager holds it. The bus object itself stays for the
// process's life: a call that is still under way on a waiting thread may use it until the end.
class CBusExport final : public ztr::ComObject<IUnknown> {
public:
    explicit CBusExport(CRemoteBus* pBus) : m_pBus(pBus) {}

private:
    ~CBusExport() override { m_pBus->Unexport(); }
    bool Answers(REFIID) const override { return false; }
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
            // It may live on the connection's thread already: it goes there.
            pBus->deleteLater();
            return nullptr;
        }
        // Kept where the end of the process still finds it.
        static CRemoteBus* pExported = nullptr;
        pExported = pBus;
        return new CBusExport(pExported);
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
