// The library's start-up and its component table, one record per component in component-index
// order. The two ReceiveFromNetwork rows share a class that picks its variant from the id it is
// created with. POSIX sockets need no start-up of their own.
#include "network_clsids.h"
#include "platform/module.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "Network";

namespace {

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInstallSdkGui();
    ZtrInitSDK(ZTR_THIS_MODULE());
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

}  // namespace

// In component-index order, which patches and the registry keep: never reorder or remove a line.
#define NETWORK_COMPONENTS(X)    \
    X(NetReceiveFromNetwork)     \
    X(NetReceiveFromNetworkSync) \
    X(NetScalarFromOSC)          \
    X(NetScalarToOSC)            \
    X(NetSendToNetwork)          \
    X(NetStringFromOSC)          \
    X(NetStringToOSC)

ZTR_COMPONENT_TABLE(NETWORK_COMPONENTS)
