// The library's start-up and its component table, one record per component in component-index
// order. Each line names an entry defined beside its block; a block not written yet keeps its
// line as a pending component, so that the indices after it never move.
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
#define SOUND_ANALYSIS_COMPONENTS(X) \
    X(SoundAnalysis1DFFT)            \
    X(SoundAnalysis1DIFFT)           \
    X(SoundAnalysisConvolution)      \
    X(SoundAnalysisFft2Centroid)     \
    X(SoundAnalysisFft2En)           \
    X(SoundAnalysisFftToMatrix)      \
    X(SoundAnalysisFFTCues)          \
    X(SoundAnalysisFFTFromMatrix)    \
    X(SoundAnalysisFFTFromMatrixEx)  \
    X(SoundAnalysisIIRSOCell)        \
    X(SoundAnalysisPitchEstCorr)     \
    X(SoundAnalysisSpectrumViewer)   \
    X(SoundAnalysisSPLTone)          \
    X(SoundAnalysisSPLToneExternalClock)

ZTR_COMPONENT_TABLE(SOUND_ANALYSIS_COMPONENTS)
