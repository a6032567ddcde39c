// The library's start-up and its component table, one record per component in component-index
// order. Each line names an entry defined beside its block.
#include "platform/module.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "ZtrIO";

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
#define IO_COMPONENTS(X) \
    X(IOKeyBoard)        \
    X(IOMouseInfo)       \
    X(IOMouseInfoSync)   \
    X(IOMouseInput)      \
    X(IOMouseInputSync)

ZTR_COMPONENT_TABLE(IO_COMPONENTS)
