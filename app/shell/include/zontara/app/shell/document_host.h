// What the patch documents and their windows need of the application object: its manager and
// settings, how the program was started, the application-wide document state (the locked
// document, the active view, the close that waits for an unlock, the quit request), and the
// actions that reach beyond one document (closing the main frame, leaving the session, answering
// a remote-control client). The application implements it; the documents, their views and the
// document manager call it on the GUI thread only.
//
// The questions to the user go through the host too, so that a hidden run never blocks on a
// dialog and tests can answer them; the default implementations ask with a message box unless the
// run is unattended (hidden), where they take the default answer.
#pragma once

#include <string>

#include "platform/types.h"

class CAppSettings;
struct CChildFrameShared;
class CDocumentManager;
class CMainFrame;
class CManager;
class CZontaraDoc;
class CZontaraView;
class QWidget;

// The answers of the document's questions.
enum class EDocumentAnswer { Yes, No, Cancel };

class IDocumentHost {
public:
    // ---- What the documents work with ---------------------------------------------------------

    // The engine's manager: messages, the catalog. NULL while there is none (the documents then
    // report nothing).
    virtual CManager* GetManager() = 0;
    // AutoSave, AskQuitIfLocked, EnableProfiling, AutoProfilingSummary, AutoProfilingLog,
    // MaximizedView.
    virtual CAppSettings& GetSettings() = 0;
    virtual CDocumentManager& GetDocumentManager() = 0;
    // The main frame, NULL while there is none; its MDI area holds the patch windows and its
    // toolbars lose their tool tips while a patch is locked.
    virtual CMainFrame* GetMainFrame() = 0;
    // The flags every child frame shares, among them the document whose locked patch is being
    // closed (the "document to close after unlock").
    virtual CChildFrameShared& GetChildFrameShared() = 0;

    // ---- How the program was started (the switches) -------------------------------------------

    virtual bool IsAutoQuit() const = 0;
    // Started with Hidden or Embedding.
    virtual bool IsHidden() const = 0;
    // Started by COM activation.
    virtual bool IsEmbedding() const = 0;
    // Nobody is there to answer a question (a hidden run): questions take their default answer.
    virtual bool IsUnattended() const { return IsHidden(); }

    // ---- Application-wide document state ------------------------------------------------------

    // The document whose patch was last locked successfully; NULL while none is.
    virtual CZontaraDoc* GetLockedDocument() const = 0;
    virtual void SetLockedDocument(CZontaraDoc* pDocument) = 0;
    // Set when a close (of a patch window or of the program) had to wait for an unlock.
    virtual bool IsCloseAfterUnlock() const = 0;
    virtual void SetCloseAfterUnlock(bool bClose) = 0;
    // The view last activated and its document's path (read by the remote-control objects and
    // saved with the open-document list).
    virtual CZontaraView* GetActiveView() const = 0;
    virtual void SetActiveView(CZontaraView* pView) = 0;
    virtual void SetActiveDocumentPath(const std::string& strPath) = 0;
    // The view that lost the activation last; NULL when none or forgotten.
    virtual CZontaraView* GetLastDeactivatedView() const = 0;
    virtual void SetLastDeactivatedView(CZontaraView* pView) = 0;
    // While the program closes, views ignore activation changes.
    virtual bool IsClosing() const = 0;
    // A patch window was activated: the navigator, the Patch Blocks list and the remote-control
    // objects follow it. The document state above is already set when this is called.
    virtual void OnViewActivated(CZontaraView& view) = 0;

    // ---- Quitting -----------------------------------------------------------------------------

    // The quit request a block made through the manager (its flags: 1 save all, 2 discard, 4 log
    // off, 8 reboot, 16 shut down, 32 force); read once the locked patch has been released.
    virtual bool IsQuitRequested() const = 0;
    virtual DWORD GetQuitFlags() const = 0;
    virtual void ClearQuitRequest() = 0;
    // Leaves the session: 0 log off, 1 shut down, 2 reboot, each optionally + 4 force.
    virtual void QuitWindows(UINT nFlags) = 0;
    // Every open document's modified flag becomes FALSE, so a following close asks nothing.
    virtual void ClearAllModifiedFlags() = 0;
    // Closes the main frame as the user's exit does, on a later turn of the event loop; without
    // a main frame the program ends as it would after that close.
    virtual void CloseMainFrame() = 0;

    // ---- Outcomes -----------------------------------------------------------------------------

    // Each outcome of a run-control step, called by the document at the end of its handler, after
    // its own handling: nNotice is the WM_PATCH_* notice, hr the result given to a remote client
    // (S_OK or E_FAIL). The application stores hr in the remote system object's result slot and
    // then signals its completion event, in that order.
    virtual void OnPatchOutcome(CZontaraDoc& document, UINT nNotice, HRESULT hr) = 0;

    // ---- Questions and the profiling report (defaults in document_host.cpp) -------------------

    // Asks a Yes/No question (bCancel: Yes/No/Cancel) with a warning icon; bDefaultNo makes No
    // the default button. Hidden: no question, the default answer.
    virtual EDocumentAnswer Ask(const std::string& strText, bool bCancel, bool bDefaultNo);
    // A document was opened from or saved to the file: it goes to the top of the recent files.
    virtual void AddToRecentFiles(const std::string& /*strPath*/) {}
    // Shows an error message with the stop icon (hidden: nothing is shown).
    virtual void ShowError(const std::string& strText);
    // Asks for a file name to save to, proposing strPath; false when cancelled (hidden: false).
    // bReplace: Save As, else Save Copy As.
    virtual bool PromptSavePath(std::string& strPath, bool bReplace);
    // Asks for the patch's protection password: bNew, a new one typed twice ("Protection
    // Password"), else the one to remove the protection ("Enter Password"). false when cancelled
    // (hidden: false).
    virtual bool AskPassword(bool bNew, std::string& strPassword);
    // Whether the profiling report (its dialog and its export) can be made; a host without it does
    // not offer their commands.
    virtual bool HasProfilingReport() const { return true; }
    // After an unlock with profiling figures: writes the report to its log file beside the patch
    // (false on failure), or shows the report dialog (not in a hidden run).
    virtual bool ExportProfilingLog(CZontaraDoc& document);
    virtual void ShowProfilingSummary(CZontaraDoc& document);
    // The report dialog with the tabular report (the Export Profiling Info command).
    virtual void ShowProfilingTable(CZontaraDoc& document);

protected:
    ~IDocumentHost() = default;
};
