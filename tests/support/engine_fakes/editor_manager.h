// The manager of a test that builds patches as the editor does (with the example builder) and
// runs them on the real engine: started with the fakes' message log and host, and made the
// editor's manager for as long as it lives. For tests linked with the shell.
#pragma once

#include "engine_fakes.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/manager.h"

namespace enginefakes {

struct EditorManager {
    EditorManager() {
        manager.SetHost(&host);
        manager.Initialize(&sink);
        CPatchView::SetApplicationManager(&manager);
    }
    ~EditorManager() {
        CPatchView::SetApplicationManager(nullptr);
        manager.Uninitialize();
        manager.SetHost(nullptr);
    }
    EditorManager(const EditorManager&) = delete;
    EditorManager& operator=(const EditorManager&) = delete;

    MessageLog sink{true};
    RecordingHost host;
    CManager manager;
};

}  // namespace enginefakes
