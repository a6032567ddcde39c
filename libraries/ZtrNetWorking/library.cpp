// The library's start-up and its component table, one record per component in component-index
// order. Each class serves two rows and picks its variant from the id it is created with.
#include "networking_clsids.h"
#include "platform/module.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "Networking";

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
#define NETWORKING_COMPONENTS(X)   \
    X(NetMulticastReaderWithInput) \
    X(NetMulticastReader)          \
    X(NetMulticastWriterWithOut)   \
    X(NetMulticastWriter)

ZTR_COMPONENT_TABLE(NETWORKING_COMPONENTS)
