// The library's start-up, the registration of its JACK driver in the driver list, and its
// component table, one record per component in component-index order.
#include "asio_driver.h"
#include "asio_host.h"
#include "platform/module.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "ASIO";

namespace {

constexpr char kJackDriverName[] = "JACK";

HRESULT RegisterDrivers(bool bRegister) {
    if (!bRegister) {
        ztr::asio::UnregisterDriver(kJackDriverName);
        return S_OK;
    }
    return ztr::asio::RegisterDriver(kJackDriverName, ztr::asio::CLSID_JackAsioDriver,
                                     "JACK Audio Connection Kit (or PipeWire-JACK)")
               ? S_OK
               : E_FAIL;
}

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInstallSdkGui();
    ZtrInitSDK(ZTR_THIS_MODULE());
    g_pfnRegisterExtras = RegisterDrivers;
}

__attribute__((destructor)) void UnloadLibraryHook() {
    g_pfnRegisterExtras = nullptr;
    ZtrDoneSDK();
}

}  // namespace

// In component-index order, which patches and the registry keep: never reorder or remove a line.
#define ASIO_COMPONENTS(X) \
    X(ASIOInput)           \
    X(ASIOOutput)

ZTR_COMPONENT_TABLE(ASIO_COMPONENTS)
