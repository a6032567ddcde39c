// The open documents and their patch windows.
#include "zontara/app/shell/document_manager.h"

#include <QtWidgets/QMdiArea>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/window_message.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/child_frame.h"
#include "zontara/app/shell/document_host.h"
#include "zontara/app/shell/long_gui_work.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_doc.h"

ZTR_SOURCE_VERSION()

namespace fs = std::filesystem;

namespace {

std::string AbsolutePath(const std::string& strPath) {
    std::error_code error;
    const fs::path path = fs::absolute(strPath, error);
    return (error ? fs::path(strPath) : path).lexically_normal().string();
}

QMdiArea* MdiAreaOf(IDocumentHost& host) {
    CMainFrame* pFrame = host.GetMainFrame();
    return pFrame != nullptr ? pFrame->GetMdiArea() : nullptr;
}

}  // namespace

CDocumentManager::CDocumentManager(IDocumentHost& host) : m_host(host) {}

CDocumentManager::~CDocumentManager() {
    QObject::disconnect(m_activation);
    CloseAllDocuments();
}

// ---- Making documents ---------------------------------------------------------------------------

bool CDocumentManager::CreateWindowFor(CZontaraDoc& document, bool bMakeVisible) {
    QMdiArea* pArea = MdiAreaOf(m_host);
    auto* pFrame = new CChildFrame(m_host.GetChildFrameShared());
    auto* pView = new CZontaraView(document, m_host, pFrame);
    pFrame->setWidget(pView);
    pFrame->SetupBalloonForView(pView);
    pFrame->GetBalloonTip().SetTextRequest(
        [pView](QWidget*, UINT) { return pView->GetBalloonText(); });
    pFrame->SetDocument(&document);
    if (pArea != nullptr) {
        if (pArea != m_pArea) {
            QObject::disconnect(m_activation);
            m_pArea = pArea;
            m_activation = QObject::connect(
                pArea, &QMdiArea::subWindowActivated, pArea, [this](QMdiSubWindow* pWindow) {
                    OnSubWindowActivated(dynamic_cast<CChildFrame*>(pWindow));
                });
        }
        pArea->addSubWindow(pFrame);
    }
    document.SetWindow(pFrame, pView);
    // Loading may have left objects that cannot be shown: they are dropped and the patch is
    // modified.
    if (pView->OnInitialUpdate())
        document.MarkModified();
    if (bMakeVisible && !m_host.IsHidden() && pArea != nullptr)
        pFrame->show();
    return true;
}

CZontaraDoc* CDocumentManager::OnFileNew() {
    auto pDocument = std::make_unique<CZontaraDoc>(m_host);
    if (!pDocument->OnNewDocument())
        return nullptr;
    pDocument->SetTitle(kBaseTitle + std::to_string(m_nNextUntitled++));
    CZontaraDoc* pNew = pDocument.release();
    m_documents.push_back(pNew);
    CreateWindowFor(*pNew, true);
    ActivateDocument(pNew);
    return pNew;
}

CZontaraDoc* CDocumentManager::OpenDocumentFile(const std::string& strPath, bool bMakeVisible) {
    if (CZontaraDoc* pOpen = FindDocument(strPath)) {
        ActivateDocument(pOpen);
        return pOpen;
    }
    // Loading and building the window are what a large or hostile file makes long.
    const ztr::CLongGuiWork opening;
    auto pDocument = std::make_unique<CZontaraDoc>(m_host);
    if (!pDocument->OnOpenDocument(strPath)) {
        m_strLastOpenError = pDocument->GetLoadError().empty()
                                 ? "\"" + strPath + "\" cannot be loaded."
                                 : pDocument->GetLoadError();
        return nullptr;
    }
    m_strLastOpenError.clear();
    pDocument->SetPathName(strPath);
    CZontaraDoc* pNew = pDocument.release();
    m_documents.push_back(pNew);
    CreateWindowFor(*pNew, bMakeVisible);
    ActivateDocument(pNew);
    return pNew;
}

int CDocumentManager::ReopenDocuments(const COpenDocumentList& list) {
    int nOpened = 0;
    CZontaraDoc* pActive = nullptr;
    for (const std::vector<std::string>& paths : list.templates) {
        for (const std::string& strPath : paths) {
            if (strPath.empty())
                continue;
            CZontaraDoc* pDocument = OpenDocumentFile(strPath, true);
            if (pDocument == nullptr)
                continue;
            ++nOpened;
            if (strPath == list.strActiveDocument)
                pActive = pDocument;
        }
    }
    if (pActive != nullptr)
        ActivateDocument(pActive);
    return nOpened;
}

// ---- The documents ------------------------------------------------------------------------------

CZontaraDoc* CDocumentManager::GetActiveDocument() const {
    CZontaraView* pView = m_host.GetActiveView();
    CZontaraDoc* pDocument = pView != nullptr ? pView->GetDocument() : nullptr;
    return IsOpen(pDocument) ? pDocument : nullptr;
}

void CDocumentManager::ActivateDocument(CZontaraDoc* pDocument) {
    if (!IsOpen(pDocument) || pDocument->GetView() == nullptr)
        return;
    CZontaraView* pView = pDocument->GetView();
    if (QMdiArea* pArea = MdiAreaOf(m_host); pArea != nullptr && pDocument->GetFrame()->isVisible())
        pArea->setActiveSubWindow(pDocument->GetFrame());
    // When the MDI area activated the window its signal has told the views already; without a
    // visible MDI area (a hidden run) they are told here.
    CZontaraView* pPrevious = m_host.GetActiveView();
    if (pPrevious == pView)
        return;
    if (pPrevious != nullptr)
        pPrevious->OnActivateView(false, pView, pPrevious);
    pView->OnActivateView(true, pView, pPrevious);
}

void CDocumentManager::OnSubWindowActivated(CChildFrame* pFrame) {
    if (pFrame == nullptr)
        return;
    for (CZontaraDoc* pDocument : m_documents) {
        if (pDocument->GetFrame() == pFrame) {
            ActivateDocument(pDocument);
            return;
        }
    }
}

CZontaraDoc* CDocumentManager::FindDocument(const std::string& strPath) const {
    if (strPath.empty())
        return nullptr;
    const std::string strAbsolute = AbsolutePath(strPath);
    for (CZontaraDoc* pDocument : m_documents) {
        if (!pDocument->GetPathName().empty() && pDocument->GetPathName() == strAbsolute)
            return pDocument;
    }
    return nullptr;
}

CZontaraDoc* CDocumentManager::FindDocument(const CEnginePatchView* pPatchView) const {
    if (pPatchView == nullptr)
        return nullptr;
    for (CZontaraDoc* pDocument : m_documents) {
        if (static_cast<const CEnginePatchView*>(pDocument->GetPatchView()) == pPatchView)
            return pDocument;
    }
    return nullptr;
}

bool CDocumentManager::IsOpen(const CZontaraDoc* pDocument) const {
    return pDocument != nullptr &&
           std::find(m_documents.begin(), m_documents.end(), pDocument) != m_documents.end();
}

// ---- Closing ------------------------------------------------------------------------------------

bool CDocumentManager::SaveAllModified() {
    for (CZontaraDoc* pDocument : std::vector<CZontaraDoc*>(m_documents)) {
        if (IsOpen(pDocument) && !pDocument->SaveModified())
            return false;
    }
    return true;
}

void CDocumentManager::Remove(CZontaraDoc* pDocument) {
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), pDocument),
                      m_documents.end());
    CChildFrameShared& shared = m_host.GetChildFrameShared();
    if (shared.pClosingWhileLocked == pDocument)
        shared.pClosingWhileLocked = nullptr;
    if (m_host.GetLockedDocument() == pDocument)
        m_host.SetLockedDocument(nullptr);
    CZontaraView* pView = pDocument->GetView();
    if (pView != nullptr && m_host.GetActiveView() == pView) {
        m_host.SetActiveView(nullptr);
        // The patch window that stays in front becomes the active one.
        if (!m_documents.empty() && !m_host.IsClosing())
            ActivateDocument(m_documents.back());
    }
    if (pView != nullptr && m_host.GetLastDeactivatedView() == pView)
        m_host.SetLastDeactivatedView(nullptr);
}

CChildFrame* CDocumentManager::DeleteDocument(CZontaraDoc* pDocument) {
    pDocument->OnCloseDocument();
    CChildFrame* pFrame = pDocument->GetFrame();
    Remove(pDocument);
    delete pDocument;
    return pFrame;
}

void CDocumentManager::CloseDocument(CZontaraDoc* pDocument) {
    if (IsOpen(pDocument))
        delete DeleteDocument(pDocument);
}

void CDocumentManager::CloseAllDocuments() {
    while (!m_documents.empty())
        CloseDocument(m_documents.back());
}

bool CDocumentManager::CanCloseAndClose(CZontaraDoc* pDocument) {
    if (!IsOpen(pDocument) || !pDocument->SaveModified())
        return false;
    CloseDocument(pDocument);
    return true;
}

void CDocumentManager::OnFrameClosed(CZontaraDoc* pDocument) {
    if (!IsOpen(pDocument))
        return;
    // The frame is in the middle of its own close: it goes on a later turn of the event loop.
    if (CChildFrame* pFrame = DeleteDocument(pDocument))
        pFrame->deleteLater();
}

void CDocumentManager::ClearAllModifiedFlags() {
    for (CZontaraDoc* pDocument : m_documents)
        pDocument->SetModifiedFlag(FALSE);
}

bool CDocumentManager::SaveAllModifiedDocuments() {
    bool bSaved = true;
    for (CZontaraDoc* pDocument : std::vector<CZontaraDoc*>(m_documents)) {
        if (pDocument->IsModified() && !pDocument->DoFileSave())
            bSaved = false;
    }
    return bSaved;
}

// ---- The open-document list -------------------------------------------------------------------

std::vector<std::vector<std::string>> CDocumentManager::GetOpenDocumentPaths() const {
    std::vector<std::string> paths;
    for (const CZontaraDoc* pDocument : m_documents)
        paths.push_back(pDocument->GetPathName());
    return {paths};
}

// ---- Requests from any thread -------------------------------------------------------------------

BOOL CDocumentManager::RequestToggleLock(CEnginePatchView* pPatchView) {
    HWND hWnd = pPatchView != nullptr ? pPatchView->GetViewWindow() : nullptr;
    return hWnd != nullptr && PostMessage(hWnd, CZontaraView::kMsgToggleLockRequest, 0, 0);
}

BOOL CDocumentManager::RequestStopPatch(CEnginePatchView* pPatchView) {
    HWND hWnd = pPatchView != nullptr ? pPatchView->GetViewWindow() : nullptr;
    return hWnd != nullptr && PostMessage(hWnd, CZontaraView::kMsgStopPatchRequest, 0, 0);
}
