// What the main frame, the engine and the documents ask of the application beyond start-up and
// exit: the documents, the run outcomes, the requests of blocks, closing the main frame.
#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QTimer>

#include <chrono>

#include "zontara/app/dialogs/block_info_dialog.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/remote/remote_control.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/main_frame_tool_windows.h"
#include "zontara/app/shell/modal_windows.h"
#include "zontara/app/shell/patch_gui_thread.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/patch_data.h"

ZTR_SOURCE_VERSION()

namespace {

// How often a close that waits for a modal question's loop looks again whether it has returned.
constexpr std::chrono::milliseconds kNestedLoopRecheck{50};

}  // namespace

CMainFrame* CZontaraApp::GetMainFrame() {
    return m_pMainFrame.data();
}

// ---- IMainFrameHost ---------------------------------------------------------------------------

void CZontaraApp::SaveOpenDocuments() {
    m_settings.m_bMaximizedView = m_childFrameShared.bPatchWindowsMaximized;
    m_settings.SaveOpenDocuments(m_pDocuments->GetOpenDocumentPaths(), m_strActiveDocumentPath);
}

bool CZontaraApp::OpenDocumentFile(const char* pszPath) {
    return pszPath != nullptr && m_pDocuments->OpenDocumentFile(pszPath) != nullptr;
}

void CZontaraApp::CloseActiveDocument() {
    if (CZontaraDoc* pDocument = m_pDocuments->GetActiveDocument()) {
        m_pDocuments->CanCloseAndClose(pDocument);
    }
}

void CZontaraApp::CompleteRemoteRequest(HRESULT hr) {
    m_hrRemoteResult = hr;
    ztr::remote::CompleteRequest(hr);
}

QWidget* CZontaraApp::CreateToolWindow(EToolWindow window, QWidget* pParent) {
    return ShellToolWindows::Create(window, pParent, IsHidden());
}

bool CZontaraApp::IsToolWindowPinned(EToolWindow window) const {
    return ShellToolWindows::IsPinned(window);
}

void CZontaraApp::OnToolWindowOpened(EToolWindow window, QWidget* pWindow) {
    ShellToolWindows::Opened(window, pWindow, m_pActiveView);
}

void CZontaraApp::OnToolWindowClosing(EToolWindow window, QWidget* pWindow) {}

// ---- IManagerHost -----------------------------------------------------------------------------

HWND CZontaraApp::GetMainWindow() const {
    // Read from a block's thread: the frame lives from start-up to the end of the event loop.
    CMainFrame* pFrame = m_pMainFrame.data();
    return pFrame != nullptr ? ztr::ToHwnd(pFrame) : nullptr;
}

void CZontaraApp::StopPatch(CEnginePatchView* pPatchView) {
    CDocumentManager::RequestStopPatch(pPatchView);
}

void CZontaraApp::ToggleLock(CEnginePatchView* pPatchView) {
    CDocumentManager::RequestToggleLock(pPatchView);
}

// ---- IDocumentHost ----------------------------------------------------------------------------

void CZontaraApp::OnViewActivated(CZontaraView& view) {
    ztr::remote::AttachManager(m_pManager.get());
    if (m_pMainFrame != nullptr) {
        ShellToolWindows::FollowView(*m_pMainFrame, view);
    }
}

void CZontaraApp::ClearAllModifiedFlags() {
    m_pDocuments->ClearAllModifiedFlags();
}

void CZontaraApp::CloseMainFrame() {
    if (m_pMainFrame != nullptr && ztr::IsInNestedEventLoop(m_nOuterLoopLevel)) {
        // Closed inside a modal question's loop, the frame would take with it the documents and
        // windows that the code waiting for the answer goes on to use: the close waits until the
        // loop has returned (a signal's close has the question cancelled).
        if (m_bTerminationRequested)
            ztr::CancelModalWindows();
        if (!m_bCloseWaiting) {
            m_bCloseWaiting = true;
            QTimer::singleShot(kNestedLoopRecheck, m_pMainFrame.data(), [this] {
                m_bCloseWaiting = false;
                CloseMainFrame();
            });
        }
        return;
    }
    if (m_pMainFrame != nullptr) {
        QMetaObject::invokeMethod(m_pMainFrame.data(), &QWidget::close, Qt::QueuedConnection);
    } else {
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }
}

void CZontaraApp::OnPatchOutcome(CZontaraDoc& document, UINT nNotice, HRESULT hr) {
    switch (nNotice) {
        case WM_PATCH_INITIALIZED:
            m_bPatchLocked = true;
            break;
        case WM_PATCH_STARTED:
            m_bPatchStarted = true;
            break;
        case WM_PATCH_RELEASED:
            m_bPatchReleased = m_bPatchLocked;
            if (const CPatchView* pView = document.GetPatchView();
                pView != nullptr && pView->GetPatchData() != nullptr &&
                pView->GetPatchData()->HasExecuteFailed()) {
                m_bBlockFailed = true;
            }
            break;
        case WM_PATCH_RELEASEFAILED:
            m_bPatchFailed = true;
            break;
        case WM_PATCH_INITFAILED:
        case WM_PATCH_STARTFAILED:
            m_bPatchFailed = true;
            ReportFailingBlock(document);
            // A hidden run that was to quit after its patch has nobody to try again: it ends
            // (a locked patch is released first, as on the user's exit).
            if (m_switches.bHidden && m_switches.bAutoStart && m_switches.bAutoQuit) {
                CloseMainFrame();
            }
            break;
        default:
            break;
    }
    if (m_bTerminationRequested && !m_bFrameClosed) {
        CloseMainFrame();
    }
    CompleteRemoteRequest(hr);
    ztr::remote::CompletePatchOutcome(nNotice, hr);
}
