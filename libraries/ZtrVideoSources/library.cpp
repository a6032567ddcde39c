// The video sources library's start-up and its component table, one record per component in
// component-index order.
#include "media/ipl_blocks/imaging_about_dlg.h"
#include "platform/module.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "ZtrVideoSources";

namespace {

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInstallSdkGui();
    ZtrInitSDK(ZTR_THIS_MODULE());
    ZtrRegisterImagingAboutDialog("");
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

}  // namespace

// In component-index order, which patches and the registry keep: never reorder or remove a line.
#define VIDEO_SOURCES_COMPONENTS(X) \
    X(DVCamInput)                   \
    X(FrameGrabber)                 \
    X(FrameGrabberV4W)

ZTR_COMPONENT_TABLE(VIDEO_SOURCES_COMPONENTS)
