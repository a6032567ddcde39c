// A manager as the editor's patch views need one in a test that builds and runs whole patches:
// initialised with a message log and a recording host, and the views' application manager for as
// long as it lives. Header-only: for tests that link the shell.
#pragma once

#include "engine_fakes.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/manager.h"

namespace enginefakes {

class PatchViewManager {
public:
    PatchViewManager() {
        manager.SetHost(&host);
        manager.Initialize(&sink);
        CPatchView::SetApplicationManager(&manager);
    }
    ~PatchViewManager() {
        CPatchView::SetApplicationManager(nullptr);
        manager.Uninitialize();
        manager.SetHost(nullptr);
    }
    PatchViewManager(const PatchViewManager&) = delete;
    PatchViewManager& operator=(const PatchViewManager&) = delete;

    MessageLog sink{true};
    RecordingHost host;
    CManager manager;
};

}  // namespace enginefakes
