// The kernel library: loaded by name at start-up so that the plug-ins that bind it find it loaded,
// freed at exit. None of its exports is used here.
#include <cstdio>

#include "platform/gui/gui_thread.h"
#include "platform/gui/message_box.h"
#include "platform/module.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"

ZTR_SOURCE_VERSION()

bool CZontaraApp::LoadKernelLibrary() {
    m_hKernel = LoadLibrary(m_strKernelLibrary.c_str());
    if (m_hKernel != nullptr) {
        return true;
    }
    // The switches are read later in start-up, but a hidden run must not wait for an answer.
    if (ParseSwitches(m_args).bHidden || !ztr::HasDisplay()) {
        std::fprintf(stderr, "%s\n", kKernelMissingText);
        std::fflush(stderr);
    } else {
        MessageBox(nullptr, kKernelMissingText, kCaption, MB_OK | MB_ICONSTOP);
    }
    return false;
}
