// The integrators and effects library's start-up and its component table, one line per
// component in component-index order.
#include "media/ipl_blocks/imaging_about_dlg.h"
#include "platform/module.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"

const char* g_szLibName = "IntegratorsAndFx";

namespace {

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInstallSdkGui();
    ZtrInitSDK(ZTR_THIS_MODULE());
    ZtrRegisterImagingAboutDialog("Zontara Image Processing Library (Integrators and Fx) ver. 1");
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

}  // namespace

// In component-index order, which patches and the registry keep: never reorder or remove a line.
#define INTEGRATORS_AND_FX_COMPONENTS(X) \
    X(FxAlphaBlend)                      \
    X(FxCopyColouredMask)                \
    X(FxInfiniteIntegrator)              \
    X(FxFlatInfiniteIntegrator)          \
    X(FxImageIntegrator)                 \
    X(FxMoveImg)                         \
    X(FxSimpleSumWReset)                 \
    X(FxVideoMixer)

ZTR_COMPONENT_TABLE(INTEGRATORS_AND_FX_COMPONENTS)
