// Leaving the user's session (log off, shut down, reboot) when a block asked for it. The system is
// asked by the session leaver that the program installs; without one the request is refused.
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_levels.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr const char* kNoLeaverText = "no session manager can be reached from this program";

}  // namespace

void CZontaraApp::QuitWindows(UINT nFlags) {
    std::string strError = kNoLeaverText;
    if (m_sessionLeaver && m_sessionLeaver(nFlags, &strError)) {
        return;
    }
    Report("QuitWindows reports an error calling ExitWindowsEx(): " + strError + "\n",
           MESSAGE_LEVEL_ERROR);
}

void CZontaraApp::SetQuitRequest(DWORD dwFlags) {
    // The flags first: a reader that sees the request sees its flags.
    m_dwQuitFlags.store(dwFlags);
    m_bQuitRequested.store(true);
}

void CZontaraApp::ClearQuitRequest() {
    m_bQuitRequested.store(false);
    m_dwQuitFlags.store(0);
}
