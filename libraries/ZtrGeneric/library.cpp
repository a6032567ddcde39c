// The library's start-up and its component table, one record per component in component-index
// order. Each line names an entry defined beside its block; several entries share a class that
// picks its variant from the id it is created with.
#include "platform/module.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "Generic";

namespace {

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInstallSdkGui();
    ZtrInitSDK(ZTR_THIS_MODULE());
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

}  // namespace

// In component-index order, which patches and the registry keep: add new lines at the end only.
#define GENERIC_COMPONENTS(X)    \
    X(GenericAddItem)            \
    X(GenericAddList)            \
    X(GenericAsyncBang)          \
    X(GenericSnapshot)           \
    X(GenericCopier)             \
    X(GenericCoupler)            \
    X(GenericDecoupler)          \
    X(GenericExecute)            \
    X(GenericExtractItem)        \
    X(GenericFromScalar)         \
    X(GenericGetNumItems)        \
    X(GenericInputSwitch)        \
    X(GenericInverter)           \
    X(GenericListFiles)          \
    X(GenericLoadFromFile)       \
    X(GenericMakeList)           \
    X(GenericSwitch4To1)         \
    X(GenericSwitch3To1)         \
    X(GenericSwitch2To1)         \
    X(GenericSwitch4To1Sync)     \
    X(GenericSwitch3To1Sync)     \
    X(GenericSwitch2To1Sync)     \
    X(GenericSwitch1To4)         \
    X(GenericSwitch1To3)         \
    X(GenericSwitch1To2)         \
    X(GenericOutputSwitch)       \
    X(GenericPeriodicBang)       \
    X(GenericPiper41)            \
    X(GenericPiper31)            \
    X(GenericPiper21)            \
    X(GenericQueue)              \
    X(GenericQuit)               \
    X(GenericSaveToFile)         \
    X(GenericConcatenate)        \
    X(GenericRemoveSpaces)       \
    X(GenericFromFile)           \
    X(GenericFromFileSync)       \
    X(GenericGenerator)          \
    X(GenericGeneratorSync)      \
    X(GenericLogToFile)          \
    X(GenericStringToMessageBar) \
    X(GenericDisplay)            \
    X(GenericSwitch)             \
    X(GenericTimeDelay)          \
    X(GenericTimingInfo)         \
    X(GenericToScalar)           \
    X(GenericVector)

ZTR_COMPONENT_TABLE(GENERIC_COMPONENTS)
