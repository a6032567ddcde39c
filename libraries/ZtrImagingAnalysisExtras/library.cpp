// The imaging analysis extras library's start-up and its component table, one line per component
// in component-index order. A block not written yet keeps its place as a pending line (registered
// by nobody, created by nobody), which its own entry replaces once it is written, so that the
// indices after it never move.
#include "about_box.h"
#include "analysis_extras_ids.h"
#include "platform/module.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"

const char* g_szLibName = "ImagingAnalysis";

namespace {

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInstallSdkGui();
    ZtrInitSDK(ZTR_THIS_MODULE());
    ZtrRegisterAnalysisExtrasAboutBox();
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

}  // namespace

// In component-index order, which patches and the registry keep: never reorder or remove a line.
#define ANALYSIS_EXTRAS_COMPONENTS(X)         \
    X(AnalysisExtrasCentroidsCalc)            \
    X(AnalysisExtrasChromaKeyDetector)        \
    X(AnalysisExtrasDrawPoint)                \
    X(AnalysisExtrasExtractColorDistribution) \
    X(AnalysisExtrasPatternMatching)

ZTR_COMPONENT_TABLE(ANALYSIS_EXTRAS_COMPONENTS)
