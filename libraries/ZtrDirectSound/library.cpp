// The library's start-up and its component table, one record per component in
// component-index order. Several entries share a class that picks its variant from the id it is
// created with.
#include "platform/module.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "DirectSound";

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
#define DIRECTSOUND_COMPONENTS(X) \
    X(DSoundInput)                \
    X(DSoundInputExternalClock)   \
    X(DSoundInputOld)             \
    X(DSoundOutput)               \
    X(DSoundOutputEx)

ZTR_COMPONENT_TABLE(DIRECTSOUND_COMPONENTS)
