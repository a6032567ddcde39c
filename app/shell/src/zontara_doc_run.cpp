// Running the patch: the lock, start, stop and unlock commands that drive the run-control thread,
// and the handling of the outcomes it posts back.
#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtGui/QGuiApplication>

#include <filesystem>
#include <system_error>

#include "platform/sync.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/child_frame.h"
#include "zontara/app/shell/document_host.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/patch_gui_thread.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/patch_data.h"
#include "zontara/core/scheduler.h"

ZTR_SOURCE_VERSION()

namespace fs = std::filesystem;

namespace {

// The quit request's flags.
constexpr DWORD kQuitSaveAll = 1;
constexpr DWORD kQuitDiscard = 2;
constexpr DWORD kQuitLogOff = 4;
constexpr DWORD kQuitReboot = 8;
constexpr DWORD kQuitShutDown = 16;
constexpr DWORD kQuitForce = 32;
// QuitWindows's flags.
constexpr UINT kWindowsLogOff = 0;
constexpr UINT kWindowsShutDown = 1;
constexpr UINT kWindowsReboot = 2;
constexpr UINT kWindowsForce = 4;

// The wait cursor while a command runs, where there is a screen to show it on.
class CWaitCursor {
public:
    explicit CWaitCursor(bool bShow)
        : m_bShown(bShow &&
                   qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_bShown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CWaitCursor() {
        if (m_bShown)
            QGuiApplication::restoreOverrideCursor();
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    bool m_bShown;
};

}  // namespace

BOOL CZontaraDoc::IsPatchLockedFlag() const {
    return m_pPatchView != nullptr && m_pPatchView->IsLocked();
}

bool CZontaraDoc::SomeSchedulerRunning() const {
    return m_pPatchView != nullptr && m_pPatchView->GetPatchData()->IsRunning();
}

bool CZontaraDoc::SomeSchedulerStartable() const {
    return m_pPatchView != nullptr && m_pPatchView->GetPatchData()->CanStart();
}

void CZontaraDoc::EnableToolbarToolTips(bool bEnable) {
    if (CMainFrame* pFrame = m_host.GetMainFrame())
        pFrame->EnableToolbarToolTips(bEnable);
}

// ---- The commands -------------------------------------------------------------------------------

void CZontaraDoc::ToggleLock() {
    if (m_bChangeInProgress || m_pPatchView == nullptr)
        return;
    CWaitCursor wait(!m_host.IsHidden());
    if (IsPatchLockedFlag()) {
        if (SomeSchedulerRunning()) {
            m_bReleasePending = 1;
            m_pThread->PostThreadMessage(WM_PATCH_STOP);
        } else {
            m_bChangeInProgress = 1;
            m_pThread->PostThreadMessage(WM_PATCH_RELEASE);
        }
        RestorePreviousFolder();
        return;
    }
    m_bChangeInProgress = 1;
    if (m_host.GetSettings().m_bAutoSave && IsModified()) {
        // AutoSave never overwrites a file whose load dropped part of it: only the user may.
        if (GetLoadRepairs().empty())
            DoFileSave();
        else
            Report("AutoSave skipped: the patch was loaded with repairs (" + GetLoadRepairs() +
                       "); saving would drop them from its file.\n",
                   MESSAGE_LEVEL_WARNING);
    }
    m_unchangedDigest.reset();
    if (!IsModified())
        m_unchangedDigest = ztr::PatchFileDigest(*m_pPatchView);
    EnterPatchFolder();
    m_pThread = CPatchGUIThread::Create();
    if (m_pThread == nullptr) {
        // No thread, no lock: the patch stays unlocked as after a failed initialisation.
        Report("Patch initialization FAILED!\n", MESSAGE_LEVEL_ERROR);
        m_bChangeInProgress = 0;
        m_bStartPending = 0;
        RestorePreviousFolder();
        m_host.OnPatchOutcome(*this, WM_PATCH_INITFAILED, E_FAIL);
        return;
    }
    if (m_hEndedThread != nullptr) {
        CloseHandle(m_hEndedThread);
        m_hEndedThread = nullptr;
    }
    m_pThread->SetPatchData(m_pPatchView->GetPatchData());
    m_pThread->SetPatchView(m_pPatchView.get());
    m_pThread->SetEnableProfiling(m_host.GetSettings().m_bEnableProfiling);
    m_pThread->PostThreadMessage(WM_PATCH_INITIALIZE);
}

void CZontaraDoc::OnLockAndStart() {
    m_bStartPending = 1;
    ToggleLock();
}

void CZontaraDoc::StartPatch() {
    if (m_pThread != nullptr)
        m_pThread->PostThreadMessage(WM_PATCH_START);
}

void CZontaraDoc::StopPatch() {
    if (m_pThread != nullptr)
        m_pThread->PostThreadMessage(WM_PATCH_STOP);
}

void CZontaraDoc::EnterPatchFolder() {
    std::error_code error;
    m_strPreviousFolder = fs::current_path(error).string();
    if (!m_strPath.empty())
        fs::current_path(fs::path(m_strPath).parent_path(), error);
}

void CZontaraDoc::RestorePreviousFolder() {
    if (m_strPreviousFolder.empty())
        return;
    std::error_code error;
    fs::current_path(m_strPreviousFolder, error);
    m_strPreviousFolder.clear();
}

void CZontaraDoc::EndRunThread() {
    if (m_pThread == nullptr)
        return;
    // The object deletes itself as the thread ends: keep a handle of our own to wait on.
    if (m_hEndedThread != nullptr)
        CloseHandle(m_hEndedThread);
    m_hEndedThread = nullptr;
    DuplicateHandle(m_pThread->GetThreadHandle(), &m_hEndedThread);
    m_pThread->PostThreadMessage(WM_PATCH_ENDTHREAD);
    m_pThread = nullptr;
}

void CZontaraDoc::ReleaseBeforeDeletion() {
    if (m_pThread == nullptr)
        return;
    // The document goes while its patch is locked (the program ends without an unlock): the
    // run-control thread stops and releases the patch before it is deleted. Its notices are of no
    // use any more, but a block that waits for a GUI call-back must still be served, so the posted
    // events keep running while the GUI thread waits.
    if (m_pView != nullptr)
        m_pView->DetachDocument();
    m_pView = nullptr;
    m_pThread->PostThreadMessage(WM_PATCH_STOP);
    m_pThread->PostThreadMessage(WM_PATCH_RELEASE);
    EndRunThread();
    while (m_hEndedThread != nullptr && WaitForSingleObject(m_hEndedThread, 10) == WAIT_TIMEOUT) {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents();
    }
    if (IsPatchLockedFlag())
        m_pPatchView->OnUnlock();
    if (m_host.GetLockedDocument() == this)
        m_host.SetLockedDocument(nullptr);
    m_bChangeInProgress = 0;
    m_bReleasePending = 0;
    m_bStartPending = 0;
    RestorePreviousFolder();
}

// ---- The outcomes -------------------------------------------------------------------------------

void CZontaraDoc::OnPatchInitialized(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    m_host.SetLockedDocument(this);
    SetTitle(m_strTitle + kLockedMark);
    m_bSavedModified = m_bModified;
    m_bModified = TRUE;
    if (m_pPatchView != nullptr)
        m_pPatchView->OnLock();
    EnableToolbarToolTips(false);
    m_bChangeInProgress = 0;
    if (m_bStartPending && m_pThread != nullptr)
        m_pThread->PostThreadMessage(WM_PATCH_START);
    m_bStartPending = 0;
    m_host.OnPatchOutcome(*this, WM_PATCH_INITIALIZED, S_OK);
}

void CZontaraDoc::OnPatchInitFailed(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    EndRunThread();
    m_bStartPending = 0;
    m_bChangeInProgress = 0;
    // The lock moved into the patch's folder; a failed one must not leave the program there.
    RestorePreviousFolder();
    m_host.OnPatchOutcome(*this, WM_PATCH_INITFAILED, E_FAIL);
}

void CZontaraDoc::OnPatchStarted(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (m_pPatchView != nullptr) {
        m_pPatchView->UpdateRunStates();
        m_pPatchView->GetCommandEvents().Fire(CCommandEvents::kStartList);
        m_pPatchView->StartCommandTimers();
    }
    if (m_pView != nullptr)
        m_pView->setFocus();
    m_host.OnPatchOutcome(*this, WM_PATCH_STARTED, S_OK);
}

void CZontaraDoc::OnPatchStartFailed(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    m_host.OnPatchOutcome(*this, WM_PATCH_STARTFAILED, E_FAIL);
}

void CZontaraDoc::OnPatchStopped(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (m_bReleasePending)
        ToggleLock();
    else if (m_pPatchView != nullptr)
        m_pPatchView->UpdateRunStates();
    if (m_pPatchView != nullptr) {
        m_pPatchView->StopCommandTimers();
        m_pPatchView->GetCommandEvents().Fire(CCommandEvents::kStopList);
    }
    m_bReleasePending = 0;
    m_host.OnPatchOutcome(*this, WM_PATCH_STOPPED, S_OK);
}

void CZontaraDoc::OnPatchReleased(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    HandleRelease(S_OK, WM_PATCH_RELEASED);
}

void CZontaraDoc::OnPatchReleaseFailed(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    HandleRelease(E_FAIL, WM_PATCH_RELEASEFAILED);
}

void CZontaraDoc::HandleRelease(HRESULT hr, UINT nNotice) {
    if (m_host.GetLockedDocument() == this)
        m_host.SetLockedDocument(nullptr);
    const size_t nLocked = m_strTitle.find(kLockedMark);
    if (nLocked != std::string::npos)
        SetTitle(m_strTitle.substr(0, nLocked));
    m_bModified = m_bSavedModified;
    if (m_pPatchView != nullptr)
        m_pPatchView->OnUnlock();
    if (m_bModified && m_unchangedDigest.has_value() && m_pPatchView != nullptr &&
        ztr::PatchFileDigest(*m_pPatchView) == m_unchangedDigest)
        ClearModified();
    m_unchangedDigest.reset();
    EnableToolbarToolTips(true);

    CChildFrameShared& shared = m_host.GetChildFrameShared();
    if (m_host.IsQuitRequested()) {
        CarryOutQuitRequest();
    } else if (m_host.IsAutoQuit()) {
        m_host.ClearAllModifiedFlags();
        m_host.CloseMainFrame();
    } else if (m_host.IsCloseAfterUnlock()) {
        // The close that waited for the unlock is carried out now; the request is used up.
        m_host.SetCloseAfterUnlock(false);
        if (shared.pClosingWhileLocked != nullptr) {
            shared.pClosingWhileLocked = nullptr;
            if (m_pFrame != nullptr)
                QMetaObject::invokeMethod(m_pFrame, &QWidget::close, Qt::QueuedConnection);
        } else {
            m_host.CloseMainFrame();
        }
    } else if (m_pPatchView != nullptr && m_pPatchView->GetPatchData()->HasProfilingInfo()) {
        const CAppSettings& settings = m_host.GetSettings();
        if (settings.m_bAutoProfilingLog && !m_host.ExportProfilingLog(*this))
            Report("Can't export profiling info to file.\n", MESSAGE_LEVEL_ERROR);
        if (settings.m_bAutoProfilingSummary)
            m_host.ShowProfilingSummary(*this);
    }

    EndRunThread();
    m_bChangeInProgress = 0;
    m_host.OnPatchOutcome(*this, nNotice, hr);
}

void CZontaraDoc::CarryOutQuitRequest() {
    const DWORD dwFlags = m_host.GetQuitFlags();
    m_host.ClearQuitRequest();
    // Edits are dropped unasked only where nobody could have made them: with a window, a patch
    // that quits the program asks about them as Exit does.
    if (dwFlags & kQuitSaveAll)
        m_host.GetDocumentManager().SaveAllModifiedDocuments();
    else if ((dwFlags & kQuitDiscard) && m_host.IsHidden())
        m_host.ClearAllModifiedFlags();
    UINT nWindows = 0;
    bool bLeave = true;
    if (dwFlags & kQuitLogOff)
        nWindows = kWindowsLogOff;
    else if (dwFlags & kQuitReboot)
        nWindows = kWindowsReboot;
    else if (dwFlags & kQuitShutDown)
        nWindows = kWindowsShutDown;
    else
        bLeave = false;
    if (bLeave)
        m_host.QuitWindows(nWindows | ((dwFlags & kQuitForce) ? kWindowsForce : 0));
    else
        m_host.CloseMainFrame();
}

// ---- The schedulers' notices --------------------------------------------------------------------

namespace {

// The scheduler of one of the patch's active blocks, or NULL: a notice may arrive for a scheduler
// the patch no longer has.
CScheduler* FindScheduler(const CPatchView* pPatchView, WPARAM wParam) {
    if (pPatchView == nullptr || wParam == 0)
        return nullptr;
    for (CBlockInstance* pActive : pPatchView->GetPatchData()->GetActiveBlocks()) {
        if (reinterpret_cast<WPARAM>(pActive->GetScheduler()) == wParam)
            return pActive->GetScheduler();
    }
    return nullptr;
}

}  // namespace

void CZontaraDoc::OnSchedulerStarted(WPARAM wParam, LPARAM /*lParam*/) {
    if (CScheduler* pScheduler = FindScheduler(m_pPatchView.get(), wParam))
        pScheduler->SetRunningFlag(TRUE);
    OnSchedulerUpdate(0, 0);
}

void CZontaraDoc::OnSchedulerStopped(WPARAM wParam, LPARAM /*lParam*/) {
    if (CScheduler* pScheduler = FindScheduler(m_pPatchView.get(), wParam))
        pScheduler->SetRunningFlag(FALSE);
    OnSchedulerUpdate(0, 0);
}

void CZontaraDoc::OnSchedulerUpdate(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (m_pPatchView != nullptr)
        m_pPatchView->UpdateRunStates();
}
