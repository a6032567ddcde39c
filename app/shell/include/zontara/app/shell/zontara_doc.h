// The document of one open patch. It owns the patch (a CPatchView with its run-time patch), loads
// and saves the patch file, shows the modified and locked states in its title, and runs the patch:
// locking, starting, stopping and releasing are carried out by a run-control thread
// (CPatchGUIThread) that the document drives with thread messages, and every outcome comes back as
// a notice posted to the document's view window, which hands it here on the GUI thread.
//
// Everything runs on the GUI thread. Blocks that ask for a stop or an unlock reach the document
// through CDocumentManager::RequestToggleLock / RequestStopPatch, which post to the view window.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "zontara/app/shell/child_frame.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/command_route.h"

class CPatchGUIThread;
class CPatchView;
class CZontaraView;
class IDocumentHost;

class CZontaraDoc final : public IChildFrameDocument {
public:
    static constexpr const char* kModifiedMark = " *";
    static constexpr const char* kLockedMark = " - <LOCKED>";

    using CCommandState = ::CCommandState;

    explicit CZontaraDoc(IDocumentHost& host);
    // A patch still locked is stopped and released first.
    ~CZontaraDoc();
    CZontaraDoc(const CZontaraDoc&) = delete;
    CZontaraDoc& operator=(const CZontaraDoc&) = delete;

    IDocumentHost& GetHost() const { return m_host; }

    // ---- Title, path and the modified flag ----------------------------------------------------

    const std::string& GetTitle() const { return m_strTitle; }
    // Also the caption of the document's patch window.
    void SetTitle(const std::string& strTitle);
    // "" for a document never saved.
    const std::string& GetPathName() const { return m_strPath; }
    // Makes the path absolute; the title becomes the file's name.
    void SetPathName(const std::string& strPath);
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    // Marks the patch modified: " *" in the title (before " - <LOCKED>"), both flags set.
    void MarkModified();
    // Removes " *" and what follows from the title; both flags cleared.
    void ClearModified();
    // A block's private data changed: the patch is modified, unless the change came while the
    // patch was being locked or released (a display window the block shows or hides with the
    // run is the run's doing, not the user's).
    void OnPrivateDataChanged();

    // ---- The patch and its window -------------------------------------------------------------

    // NULL between contents.
    CPatchView* GetPatchView() const { return m_pPatchView.get(); }
    // An empty patch owned by the document.
    BOOL CreatePatch();
    CZontaraView* GetView() const { return m_pView; }
    CChildFrame* GetFrame() const { return m_pFrame; }
    // Set by the document manager when it makes the window; NULLs when the window goes.
    void SetWindow(CChildFrame* pFrame, CZontaraView* pView);

    // ---- The class library's document operations ----------------------------------------------

    BOOL OnNewDocument();
    // Loads the file; FALSE (reported) when it cannot be loaded.
    BOOL OnOpenDocument(const std::string& strPath);
    // Why the last load failed ("" after a load that worked).
    const std::string& GetLoadError() const { return m_strLoadError; }
    // Writes the file; FALSE (reported) when it cannot be written.
    BOOL OnSaveDocument(const std::string& strPath);
    // Records whether the close waits for an unlock, then deletes the contents; the document
    // manager deletes the document and its window afterwards.
    void OnCloseDocument();
    // Asked before the document's window or the program closes; FALSE keeps the document open.
    BOOL SaveModified();
    // Saves to strPath, or asks for a name when it is empty; bReplace: the document takes the new
    // name (Save As).
    BOOL DoSave(const std::string& strPath, BOOL bReplace = TRUE);
    // Save: through Save As for a document never saved or a read-only file.
    BOOL DoFileSave();
    // What loading the file dropped or mended ("" when nothing): such a patch is saved over its
    // file only when the user says so, never by AutoSave or a hidden run.
    const std::string& GetLoadRepairs() const { return m_strLoadRepairs; }
    // Deletes the patch; a patch still locked is stopped and released first.
    void DeleteContents();

    // ---- Running the patch --------------------------------------------------------------------

    // Locks an unlocked patch; stops and releases a locked one. Ignored while a lock or release is
    // under way.
    void ToggleLock();
    void OnLockAndStart();
    void StartPatch();
    void StopPatch();
    // Makes the patch file's folder the current folder, remembering the previous one.
    void EnterPatchFolder();

    BOOL IsPatchLockedFlag() const;
    bool IsPatchLocked() const override { return IsPatchLockedFlag() != FALSE; }
    bool IsChangeInProgress() const { return m_bChangeInProgress != 0; }
    bool IsReleasePending() const { return m_bReleasePending != 0; }
    bool IsStartPending() const { return m_bStartPending != 0; }
    // The run-control thread exists (from the lock until its end is posted).
    bool HasRunThread() const { return m_pThread != nullptr; }
    // The folder that was current before the lock; "" while not locked.
    const std::string& GetPreviousFolder() const { return m_strPreviousFolder; }

    // ---- The notices, handed on by the view ---------------------------------------------------

    void OnPatchInitialized(WPARAM wParam, LPARAM lParam);
    void OnPatchInitFailed(WPARAM wParam, LPARAM lParam);
    void OnPatchStarted(WPARAM wParam, LPARAM lParam);
    void OnPatchStartFailed(WPARAM wParam, LPARAM lParam);
    void OnPatchStopped(WPARAM wParam, LPARAM lParam);
    void OnPatchReleased(WPARAM wParam, LPARAM lParam);
    void OnPatchReleaseFailed(WPARAM wParam, LPARAM lParam);
    // wParam: the CScheduler.
    void OnSchedulerStarted(WPARAM wParam, LPARAM lParam);
    void OnSchedulerUpdate(WPARAM wParam, LPARAM lParam);
    void OnSchedulerStopped(WPARAM wParam, LPARAM lParam);

    // ---- Commands -----------------------------------------------------------------------------

    // Carries out a command of the document; false when it is none of the document's.
    bool OnCommand(UINT nCommand);
    // The state of a command of the document; false when it is none of the document's.
    bool GetCommandState(UINT nCommand, CCommandState& state) const;

private:
    // The Patch Blocks list shows the patch as it is now when it lists this document's patch.
    void RefreshBlockList() const;

    // A change of the patch's blocks (a parameter a block changed itself) marks the document.
    void WatchPatchChanges();
    void Report(const std::string& strText, int nLevel) const;
    // Before a save over the file a repairing load came from: asks whether to save over it
    // (true), to save under another name (strPath becomes that name) or not at all (false).
    bool ConfirmSaveOverRepairedFile(std::string& strPath, BOOL bReplace);
    // The lock, start, stop and unlock states.
    bool SomeSchedulerRunning() const;
    bool SomeSchedulerStartable() const;
    // The whole release handling; hr is the remote result.
    void HandleRelease(HRESULT hr, UINT nNotice);
    void EndRunThread();
    // Stops and releases a locked patch and waits for its run-control thread to end.
    void ReleaseBeforeDeletion();
    void CarryOutQuitRequest();
    void RestorePreviousFolder();
    void EnableToolbarToolTips(bool bEnable);

    IDocumentHost& m_host;
    std::unique_ptr<CPatchView> m_pPatchView;
    CChildFrame* m_pFrame = nullptr;
    CZontaraView* m_pView = nullptr;
    CPatchGUIThread* m_pThread = nullptr;
    // The last run-control thread told to end, waited for when the document goes.
    HANDLE m_hEndedThread = nullptr;
    std::string m_strTitle;
    std::string m_strPath;
    BOOL m_bModified = FALSE;
    BOOL m_bSavedModified = FALSE;
    // The digest of the patch as its file holds it, taken as a lock begins on an unmodified patch:
    // a run that reports changes but leaves the digest as it was changed nothing to save. Only the
    // digest is kept while the patch runs, not a copy of the file (hundreds of bytes a block).
    std::optional<std::string> m_unchangedDigest;
    BYTE m_bReleasePending = 0;
    BYTE m_bStartPending = 0;
    BYTE m_bChangeInProgress = 0;
    std::string m_strPreviousFolder;
    std::string m_strLoadRepairs;
    std::string m_strLoadError;
};
