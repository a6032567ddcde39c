// The patch document's contents, title and file: new, open, save and close.
#include "zontara/app/shell/zontara_doc.h"

#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>

#include <filesystem>
#include <system_error>

#include "platform/sync.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_load_repairs.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/blocks_list.h"
#include "zontara/app/shell/child_frame.h"
#include "zontara/app/shell/document_host.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_levels.h"

ZTR_SOURCE_VERSION()

namespace fs = std::filesystem;

namespace {

bool FileExists(const std::string& strPath) {
    std::error_code error;
    return fs::exists(strPath, error);
}

}  // namespace

CZontaraDoc::CZontaraDoc(IDocumentHost& host) : m_host(host) {}

CZontaraDoc::~CZontaraDoc() {
    // Frees the patch while its window still exists: its controls are children of that window.
    DeleteContents();
    if (m_pView != nullptr)
        m_pView->DetachDocument();
    // The last run-control thread was told to end; its object deletes itself as it does.
    if (m_hEndedThread != nullptr) {
        WaitForSingleObject(m_hEndedThread, INFINITE);
        CloseHandle(m_hEndedThread);
    }
}

void CZontaraDoc::Report(const std::string& strText, int nLevel) const {
    if (CManager* pManager = m_host.GetManager())
        pManager->Message(0, strText.c_str(), nLevel);
}

// ---- Title, path and the modified flag ----------------------------------------------------------

void CZontaraDoc::SetTitle(const std::string& strTitle) {
    m_strTitle = strTitle;
    if (m_pFrame != nullptr)
        m_pFrame->setWindowTitle(QString::fromStdString(m_strTitle));
}

void CZontaraDoc::SetPathName(const std::string& strPath) {
    std::error_code error;
    fs::path path = fs::absolute(strPath, error);
    if (error)
        path = strPath;
    m_strPath = path.lexically_normal().string();
    SetTitle(path.filename().string());
    m_host.AddToRecentFiles(m_strPath);
}

void CZontaraDoc::MarkModified() {
    if (m_strTitle.find(kModifiedMark) == std::string::npos) {
        const size_t nLocked = m_strTitle.find(kLockedMark);
        if (nLocked != std::string::npos)
            SetTitle(m_strTitle.substr(0, nLocked) + kModifiedMark + kLockedMark);
        else
            SetTitle(m_strTitle + kModifiedMark);
    }
    m_bSavedModified = TRUE;
    m_bModified = TRUE;
    RefreshBlockList();
}

void CZontaraDoc::OnPrivateDataChanged() {
    if (IsChangeInProgress())
        return;
    MarkModified();
}

void CZontaraDoc::ClearModified() {
    const size_t nMark = m_strTitle.find(kModifiedMark);
    if (nMark != std::string::npos)
        SetTitle(m_strTitle.substr(0, nMark));
    m_bSavedModified = FALSE;
    m_bModified = FALSE;
    RefreshBlockList();
}

void CZontaraDoc::RefreshBlockList() const {
    CMainFrame* pFrame = m_host.GetMainFrame();
    if (pFrame == nullptr)
        return;
    if (auto* pList =
            dynamic_cast<CPatchBlocksDlg*>(pFrame->GetToolWindow(EToolWindow::PatchBlocks)))
        pList->OnPatchChanged(m_pPatchView.get());
}

// ---- The patch and its window -------------------------------------------------------------------

void CZontaraDoc::WatchPatchChanges() {
    m_pPatchView->SetModifiedHandler([this] { SetModifiedFlag(TRUE); });
}

BOOL CZontaraDoc::CreatePatch() {
    m_pPatchView = std::make_unique<CPatchView>();
    WatchPatchChanges();
    return TRUE;
}

void CZontaraDoc::SetWindow(CChildFrame* pFrame, CZontaraView* pView) {
    m_pFrame = pFrame;
    m_pView = pView;
    if (m_pFrame != nullptr)
        m_pFrame->setWindowTitle(QString::fromStdString(m_strTitle));
}

void CZontaraDoc::DeleteContents() {
    ReleaseBeforeDeletion();
    if (m_pView != nullptr)
        m_pView->DetachPatch();
    m_pPatchView.reset();
    if (m_host.GetLastDeactivatedView() != nullptr && m_host.GetLastDeactivatedView() == m_pView)
        m_host.SetLastDeactivatedView(nullptr);
}

// ---- New, open and save -------------------------------------------------------------------------

BOOL CZontaraDoc::OnNewDocument() {
    DeleteContents();
    m_bModified = FALSE;
    return CreatePatch();
}

BOOL CZontaraDoc::OnOpenDocument(const std::string& strPath) {
    Report("\nLoading patch \"" + strPath + "\"...\n", MESSAGE_LEVEL_SYSTEM);
    DeleteContents();
    m_bModified = FALSE;
    std::string strError;
    m_pPatchView = ztr::LoadPatchFile(strPath, &strError);
    m_strLoadError = m_pPatchView == nullptr ? strError : std::string();
    if (m_pPatchView == nullptr) {
        if (!strError.empty())
            Report(strError + "\n", MESSAGE_LEVEL_ERROR);
        Report("Patch load FAILED!\n", MESSAGE_LEVEL_ERROR);
        return FALSE;
    }
    WatchPatchChanges();
    Report("Patch loaded.\n", MESSAGE_LEVEL_SYSTEM);
    CManager* pManager = m_host.GetManager();
    const CPatchLoadRepairs repairs = CPatchLoadRepairs::Survey(
        *m_pPatchView, pManager != nullptr ? pManager->GetLibraryTree() : nullptr);
    m_strLoadRepairs = repairs.Describe();
    if (repairs.Any())
        Report("The patch was loaded with repairs: " + m_strLoadRepairs +
                   ". Its file is kept as it is unless you save over it.\n",
               MESSAGE_LEVEL_WARNING);
    return TRUE;
}

BOOL CZontaraDoc::OnSaveDocument(const std::string& strPath) {
    Report("\nSaving patch \"" + strPath + "\"...\n", MESSAGE_LEVEL_SYSTEM);
    // The file is replaced only once the new one is complete (so a failed save keeps the old
    // file); a file the user may not write is refused as one that cannot be deleted.
    if (FileExists(strPath) && access(strPath.c_str(), W_OK) != 0) {
        Report("Can't overwrite existing file, you may not have the right permissions on it.\n",
               MESSAGE_LEVEL_ERROR);
        Report("Patch save FAILED!\n", MESSAGE_LEVEL_ERROR);
        return FALSE;
    }
    std::string strError;
    if (m_pPatchView == nullptr || !ztr::SavePatchFile(strPath, *m_pPatchView, &strError)) {
        if (!strError.empty())
            Report(strError + "\n", MESSAGE_LEVEL_ERROR);
        Report("Patch save FAILED!\n", MESSAGE_LEVEL_ERROR);
        return FALSE;
    }
    Report("Patch saved.\n", MESSAGE_LEVEL_SYSTEM);
    m_pPatchView->GetHistory().MarkSaved();
    const size_t nMark = m_strTitle.find(kModifiedMark);
    if (nMark != std::string::npos)
        SetTitle(m_strTitle.substr(0, nMark) + m_strTitle.substr(nMark + 2));
    m_bSavedModified = FALSE;
    m_bModified = FALSE;
    return TRUE;
}

bool CZontaraDoc::ConfirmSaveOverRepairedFile(std::string& strPath, BOOL bReplace) {
    std::error_code error;
    if (m_strLoadRepairs.empty() || m_strPath.empty() ||
        !fs::equivalent(fs::absolute(strPath, error), m_strPath, error))
        return true;
    const EDocumentAnswer answer = m_host.Ask(
        "The patch " + m_strPath + " was loaded with repairs: " + m_strLoadRepairs +
            ".\nSaving over its file loses what was dropped.\n\nSave over the file anyway? "
            "(No saves under another name.)",
        true, true);
    if (answer == EDocumentAnswer::Yes)
        return true;
    if (answer == EDocumentAnswer::No) {
        std::string strOther = m_strPath;
        if (m_host.PromptSavePath(strOther, bReplace != FALSE) &&
            !fs::equivalent(fs::absolute(strOther, error), m_strPath, error)) {
            strPath = strOther;
            return true;
        }
    }
    Report("Patch not saved over \"" + m_strPath + "\": it was loaded with repairs (" +
               m_strLoadRepairs + ").\n",
           MESSAGE_LEVEL_WARNING);
    return false;
}

BOOL CZontaraDoc::DoSave(const std::string& strPath, BOOL bReplace) {
    std::string strNewName = strPath;
    if (strNewName.empty()) {
        strNewName = m_strPath;
        if (strNewName.empty() && bReplace) {
            strNewName = m_strTitle.substr(0, m_strTitle.find_first_of(" #%;/\\"));
            strNewName += CDocumentManager::kDefaultExtension;
        }
        if (!m_host.PromptSavePath(strNewName, bReplace != FALSE))
            return FALSE;
    }
    if (!ConfirmSaveOverRepairedFile(strNewName, bReplace))
        return FALSE;
    const bool bWait = !m_host.IsHidden() && qobject_cast<QGuiApplication*>(qApp) != nullptr;
    if (bWait)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const BOOL bSaved = OnSaveDocument(strNewName);
    if (bWait)
        QGuiApplication::restoreOverrideCursor();
    if (!bSaved)
        return FALSE;
    if (bReplace) {
        // The document's file now holds the patch as it is.
        SetPathName(strNewName);
        m_strLoadRepairs.clear();
    }
    return TRUE;
}

BOOL CZontaraDoc::DoFileSave() {
    if (m_strPath.empty() || !FileExists(m_strPath) || access(m_strPath.c_str(), W_OK) != 0)
        return DoSave("", TRUE);
    return DoSave(m_strPath, TRUE);
}

// ---- Closing ------------------------------------------------------------------------------------

void CZontaraDoc::OnCloseDocument() {
    m_host.GetChildFrameShared().pClosingWhileLocked = IsPatchLocked() ? this : nullptr;
    DeleteContents();
}

BOOL CZontaraDoc::SaveModified() {
    if (m_host.GetLockedDocument() == this) {
        if (m_host.GetSettings().m_bAskQuitIfLocked && !m_host.IsUnattended() &&
            !m_host.IsEmbedding()) {
            std::string strTitle = m_strTitle.substr(0, m_strTitle.find(kLockedMark));
            if (m_host.Ask("The patch " + strTitle + " is currently locked.\nUnlock and close it?",
                           false, true) != EDocumentAnswer::Yes)
                return FALSE;
        }
        m_host.SetCloseAfterUnlock(true);
        ToggleLock();
        return FALSE;
    }
    // A lock under way cannot be interrupted: the document stays until it is done.
    if (HasRunThread())
        return FALSE;
    if (m_pPatchView == nullptr || m_pPatchView->GetObjects().empty() || !m_bModified)
        return TRUE;
    const std::string strName =
        m_strPath.empty() ? m_strTitle.substr(0, m_strTitle.find(kModifiedMark)) : m_strPath;
    switch (m_host.Ask("Save changes to " + strName + "?", true, false)) {
        case EDocumentAnswer::Cancel:
            return FALSE;
        case EDocumentAnswer::Yes:
            return DoFileSave();
        case EDocumentAnswer::No:
            break;
    }
    return TRUE;
}
