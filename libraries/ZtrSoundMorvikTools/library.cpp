// The library's start-up and its component table, one record per component in component-index
// order. PitchEst_Corr is the sound-analysis library's own block class, built here a second time
// under the same class id: whichever library is registered last serves it.
#include "platform/module.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "SoundAnalysis";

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
#define MORVIK_TOOLS_COMPONENTS(X) \
    X(MorvikAnSynWri)              \
    X(SoundAnalysisPitchEstCorr)   \
    X(MorvikPlay)                  \
    X(MorvikPlayContr)             \
    X(MorVikCues1)                 \
    X(MorvikFileWrite)

ZTR_COMPONENT_TABLE(MORVIK_TOOLS_COMPONENTS)
