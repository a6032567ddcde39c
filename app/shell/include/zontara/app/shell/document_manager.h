// The open patch documents: makes new and opened documents with their patch windows, finds a file
// that is already open, closes documents, tracks which one is active and gives the list of open
// paths that the settings keep. There is one document type, so the list has one template.
//
// A document's window is a CZontaraView inside a CChildFrame. With a main frame the frame goes
// into its MDI area; without one (a hidden run, a test) the frame is a top-level window that is
// never shown: the document, its patch and its view window (to which the engine posts its notices)
// exist all the same.
//
// Everything runs on the GUI thread, except RequestToggleLock and RequestStopPatch.
#pragma once

#include <QtCore/QMetaObject>

#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

class CChildFrame;
class CEnginePatchView;
class CZontaraDoc;
class CZontaraView;
class IDocumentHost;
class QMdiArea;
struct COpenDocumentList;

class CDocumentManager {
public:
    // The document type's base title: new documents are "ZtrDoc1", "ZtrDoc2" ...
    static constexpr const char* kBaseTitle = "ZtrDoc";
    static constexpr const char* kDefaultExtension = ".ztr";
    static constexpr const char* kFilter = "Zontara Files (*.ztr)";
    // The number of document templates (the open-document list has one list per template).
    static constexpr int kTemplateCount = 1;

    explicit CDocumentManager(IDocumentHost& host);
    // Deletes the remaining documents without asking (a locked patch is stopped and released
    // first). The main frame, when there is one, must still exist.
    ~CDocumentManager();
    CDocumentManager(const CDocumentManager&) = delete;
    CDocumentManager& operator=(const CDocumentManager&) = delete;

    // ---- Making documents ---------------------------------------------------------------------

    // A new empty document titled "ZtrDoc<n>", its window shown (unless the program is hidden)
    // and activated. NULL when it could not be made.
    CZontaraDoc* OnFileNew();
    // The document of the file: when it is already open that document (its window activated),
    // else a new one loaded from the file, its window shown when bMakeVisible and the program is
    // not hidden. NULL when the file cannot be loaded (reported through the manager).
    CZontaraDoc* OpenDocumentFile(const std::string& strPath, bool bMakeVisible = true);
    // Why the last OpenDocumentFile that returned NULL failed.
    const std::string& GetLastOpenError() const { return m_strLastOpenError; }
    // Reopens the documents of the last exit: each path of the list, in order; the one that was
    // active is activated at the end. The number of documents opened.
    int ReopenDocuments(const COpenDocumentList& list);

    // ---- The documents ------------------------------------------------------------------------

    // In the order they were made.
    const std::vector<CZontaraDoc*>& GetDocuments() const { return m_documents; }
    // The document of the active patch window; NULL when none.
    CZontaraDoc* GetActiveDocument() const;
    // Activates the document's patch window (the MDI area's active subwindow).
    void ActivateDocument(CZontaraDoc* pDocument);
    // The open document of the file (paths compared after making them absolute), or NULL.
    CZontaraDoc* FindDocument(const std::string& strPath) const;
    // The open document of the patch, or NULL.
    CZontaraDoc* FindDocument(const CEnginePatchView* pPatchView) const;
    bool IsOpen(const CZontaraDoc* pDocument) const;

    // ---- Closing ------------------------------------------------------------------------------

    // Asks every document whether it may close (each may save, or refuse: a locked patch refuses
    // and is unlocked first). false when one refused: nothing is closed then.
    bool SaveAllModified();
    // Closes the document through its own close (its window with it), without asking.
    void CloseDocument(CZontaraDoc* pDocument);
    // Closes every document without asking.
    void CloseAllDocuments();
    // Asks the document, then closes it; false when it refused (a locked patch: closed after the
    // unlock).
    bool CanCloseAndClose(CZontaraDoc* pDocument);

    // Every open document's modified flag becomes FALSE.
    void ClearAllModifiedFlags();
    // Saves every modified document (the quit request's "save all"); false when one failed.
    bool SaveAllModifiedDocuments();

    // ---- The open-document list ---------------------------------------------------------------

    // The paths of the documents per template, in the documents' order, "" for a document never
    // saved (for CAppSettings::SaveOpenDocuments).
    std::vector<std::vector<std::string>> GetOpenDocumentPaths() const;

    // ---- Requests from any thread -------------------------------------------------------------

    // A block asked the document of this patch to toggle its lock (or to stop it): the request is
    // posted to the patch's view window and carried out by the document on the GUI thread. FALSE
    // when the patch has no window.
    static BOOL RequestToggleLock(CEnginePatchView* pPatchView);
    static BOOL RequestStopPatch(CEnginePatchView* pPatchView);

    // ---- Called by the documents and views ----------------------------------------------------

    // The patch window of a document was closed and the document agreed: the document is closed
    // and deleted on a later turn of the event loop.
    void OnFrameClosed(CZontaraDoc* pDocument);
    // The MDI area activated a patch window (NULL: none).
    void OnSubWindowActivated(CChildFrame* pFrame);

private:
    // Makes the document's window (a frame holding its view) and attaches the patch to it.
    bool CreateWindowFor(CZontaraDoc& document, bool bMakeVisible);
    void Remove(CZontaraDoc* pDocument);
    // Closes and deletes the document; its frame, which the caller deletes, or NULL.
    CChildFrame* DeleteDocument(CZontaraDoc* pDocument);

    IDocumentHost& m_host;
    std::vector<CZontaraDoc*> m_documents;
    // The MDI area whose activations are followed, once the first window went into it.
    QMdiArea* m_pArea = nullptr;
    QMetaObject::Connection m_activation;
    // The number of the next new document's title.
    int m_nNextUntitled = 1;
    std::string m_strLastOpenError;
};
