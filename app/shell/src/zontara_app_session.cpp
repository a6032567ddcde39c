// Leaving the user's session (log off, shut down, reboot) when a block asked for it. The system is
// asked by the session leaver that the program installs; without one the request is refused. And
// the desktop's session ending while the program runs.
#include <QtGui/QGuiApplication>
#include <QtGui/QSessionManager>

#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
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

bool CZontaraApp::QueryEndSession() {
    const bool bDocumentsAgree = m_pDocuments->SaveAllModified();
    // A run that was told to end by itself never holds the desktop up.
    return bDocumentsAgree || IsAutoQuit();
}

void CZontaraApp::ListenForSessionEnd() {
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, m_pMainFrame.data(),
                     [this](QSessionManager& manager) {
                         // Without leave to talk to the user nothing can be asked.
                         if (!manager.allowsInteraction()) {
                             return;
                         }
                         const bool bMayEnd = QueryEndSession();
                         manager.release();
                         if (!bMayEnd) {
                             manager.cancel();
                         }
                     });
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
