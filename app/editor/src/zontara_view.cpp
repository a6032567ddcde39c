// The patch window: drawing, the notices of the other threads, sent commands and activation.
#include "zontara/app/editor/zontara_view.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>

#include <algorithm>

#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/dialogs/zontara_view_dialogs.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/live_controls.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/document_host.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/scheduler_records.h"

ZTR_SOURCE_VERSION()

namespace {

// Never posted by the engine; handled as a refresh of the running indicators.
constexpr UINT kSchedulerUpdate = WM_APP + 16;
constexpr UINT kSchedulerUpdate2 = WM_APP + 18;
// Activate the next and the previous patch window.
constexpr UINT kCmdNextWindow = 61188;
constexpr UINT kCmdPreviousWindow = 61189;

}  // namespace

CZontaraView::CZontaraView(CZontaraDoc& document, IDocumentHost& host, QWidget* pParent)
    : QWidget(pParent),
      m_registration(this),
      m_host(host),
      m_pDocument(&document),
      m_pHScroll(new QScrollBar(Qt::Horizontal, this)),
      m_pVScroll(new QScrollBar(Qt::Vertical, this)),
      m_pLiveControls(new CLiveControls(*this)) {
    m_pHScroll->hide();
    m_pVScroll->hide();
    connect(m_pHScroll, &QScrollBar::valueChanged, this, [this] { OnScrolled(); });
    connect(m_pVScroll, &QScrollBar::valueChanged, this, [this] { OnScrolled(); });
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

CZontaraView::~CZontaraView() {
    if (m_pPatchView != nullptr)
        m_pPatchView->SetWindowHost(nullptr);
    // Destroyed with a frame the document manager did not close (the main frame went first): the
    // document must not reach for the window any more.
    if (m_pDocument != nullptr)
        m_pDocument->SetWindow(nullptr, nullptr);
    if (m_host.GetActiveView() == this)
        m_host.SetActiveView(nullptr);
    if (m_host.GetLastDeactivatedView() == this)
        m_host.SetLastDeactivatedView(nullptr);
}

BOOL CZontaraView::OnInitialUpdate() {
    if (m_pDocument == nullptr || m_pDocument->GetPatchView() == nullptr)
        return FALSE;
    m_pPatchView = m_pDocument->GetPatchView();
    m_pPatchView->SetWindowHost(this);
    const BOOL bDropped = m_pPatchView->AttachToWindow(this);
    m_nCursorMode = kCursorArrow;
    ApplyCursor();
    RefreshPatch();
    return bDropped;
}

void CZontaraView::DetachPatch() {
    if (m_pPatchView != nullptr)
        m_pPatchView->SetWindowHost(nullptr);
    m_pPatchView = nullptr;
    m_pLiveControls->Sync(nullptr);
    update();
}

void CZontaraView::DetachDocument() {
    if (m_pPatchView != nullptr)
        m_pPatchView->SetWindowHost(nullptr);
    m_pDocument = nullptr;
    m_pPatchView = nullptr;
}

// ---- Activation ---------------------------------------------------------------------------------

void CZontaraView::OnActivateView(bool bActivate, CZontaraView* pActivated,
                                  CZontaraView* pDeactivated) {
    if (m_host.IsClosing() || pActivated == nullptr)
        return;
    // A patch's block dialogs show only while its window is the active one.
    if (m_pPatchView != nullptr)
        ztr::ShowBlockDialogs(*m_pPatchView, bActivate ? TRUE : FALSE);
    if (!bActivate) {
        m_host.SetLastDeactivatedView(this);
        return;
    }
    if (m_host.GetLastDeactivatedView() != nullptr && m_host.GetLastDeactivatedView() != this)
        m_host.SetLastDeactivatedView(nullptr);
    (void)pDeactivated;
    m_host.SetActiveView(this);
    m_host.SetActiveDocumentPath(m_pDocument != nullptr ? m_pDocument->GetPathName() : "");
    m_host.OnViewActivated(*this);
}

// ---- Cursor kinds -------------------------------------------------------------------------------

void CZontaraView::SetCursorMode(int nKind) {
    if (nKind == m_nCursorMode)
        return;
    m_nPreviousCursorMode = m_nCursorMode;
    m_nCursorMode = nKind;
    ApplyCursor();
}

void CZontaraView::RestoreCursorMode() {
    m_nCursorMode = m_nPreviousCursorMode;
    ApplyCursor();
}

void CZontaraView::ApplyCursor() {
    // The program's own cursors (kinds 3 to 7: moving, an object under the mouse, copying, and
    // two more) are drawn with the nearest system shapes.
    static constexpr Qt::CursorShape kShapes[kCursorText + 1] = {
        Qt::ArrowCursor,        Qt::ForbiddenCursor, Qt::CrossCursor,     Qt::SizeAllCursor,
        Qt::PointingHandCursor, Qt::DragCopyCursor,  Qt::OpenHandCursor,  Qt::ClosedHandCursor,
        Qt::UpArrowCursor,      Qt::WaitCursor,      Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
        Qt::SizeHorCursor,      Qt::SizeVerCursor,   Qt::IBeamCursor,
    };
    if (m_nCursorMode < 0 || m_nCursorMode > kCursorText)
        return;
    setCursor(kShapes[m_nCursorMode]);
}

// ---- Extent and drawing -----------------------------------------------------------------------

void CZontaraView::RefreshPatch() {
    if (m_pPatchView == nullptr)
        return;
    const SIZE extent = m_pPatchView->GetExtent();
    m_totalSize = QSize(std::max<LONG>(extent.cx, 0), std::max<LONG>(extent.cy, 0));
    // A bar takes room from the other direction, which may then need its bar too.
    const int nBarWidth = m_pVScroll->sizeHint().width();
    const int nBarHeight = m_pHScroll->sizeHint().height();
    bool bHorizontal = m_totalSize.width() > width();
    bool bVertical = m_totalSize.height() > height() - (bHorizontal ? nBarHeight : 0);
    bHorizontal = m_totalSize.width() > width() - (bVertical ? nBarWidth : 0);
    const int nClientWidth = width() - (bVertical ? nBarWidth : 0);
    const int nClientHeight = height() - (bHorizontal ? nBarHeight : 0);
    const POINT scroll = m_pPatchView->GetScrollPosition();
    const QSignalBlocker blockH(m_pHScroll);
    const QSignalBlocker blockV(m_pVScroll);
    m_pHScroll->setRange(0, bHorizontal ? m_totalSize.width() - nClientWidth : 0);
    m_pHScroll->setPageStep(std::max(nClientWidth, 1));
    m_pHScroll->setValue(static_cast<int>(scroll.x));
    m_pHScroll->setGeometry(0, nClientHeight, nClientWidth, nBarHeight);
    m_pHScroll->setVisible(bHorizontal);
    m_pVScroll->setRange(0, bVertical ? m_totalSize.height() - nClientHeight : 0);
    m_pVScroll->setPageStep(std::max(nClientHeight, 1));
    m_pVScroll->setValue(static_cast<int>(scroll.y));
    m_pVScroll->setGeometry(nClientWidth, 0, nBarWidth, nClientHeight);
    m_pVScroll->setVisible(bVertical);
    OnScrolled();
}

void CZontaraView::OnScrolled() {
    if (m_pPatchView == nullptr)
        return;
    // The position stays within the range the window can scroll.
    m_pPatchView->SetScrollPosition(POINT{m_pHScroll->value(), m_pVScroll->value()});
    update();
}

void CZontaraView::paintEvent(QPaintEvent* /*pEvent*/) {
    if (m_pPatchView == nullptr)
        return;
    QPainter painter(this);
    const POINT scroll = m_pPatchView->GetScrollPosition();
    painter.translate(-scroll.x, -scroll.y);
    m_pPatchView->Draw(painter);
    m_pPatchView->DrawFeedback(painter);
    // The changers may have changed with what was repainted: their widgets follow, after the
    // painting.
    if (!m_bSyncPending) {
        m_bSyncPending = true;
        QMetaObject::invokeMethod(
            this, [this] { SyncLiveControls(); }, Qt::QueuedConnection);
    }
}

void CZontaraView::resizeEvent(QResizeEvent* pEvent) {
    RefreshPatch();
    QWidget::resizeEvent(pEvent);
}

// ---- Closing ------------------------------------------------------------------------------------

void CZontaraView::closeEvent(QCloseEvent* pEvent) {
    if (m_pDocument == nullptr) {
        pEvent->accept();
        return;
    }
    if (!m_pDocument->SaveModified()) {
        pEvent->ignore();
        return;
    }
    pEvent->accept();
    m_host.GetDocumentManager().OnFrameClosed(m_pDocument);
}

// ---- Messages -----------------------------------------------------------------------------------

bool CZontaraView::event(QEvent* pEvent) {
    if (auto* pMessage = ztr::MessageEvent::From(pEvent)) {
        pMessage->SetResult(OnMessage(pMessage->Message(), pMessage->WParam(), pMessage->LParam()));
        return true;
    }
    return QWidget::event(pEvent);
}

LRESULT CZontaraView::OnMessage(UINT nMessage, WPARAM wParam, LPARAM lParam) {
    // A call-back record is the posting thread's: it runs and is freed whatever became of the
    // document, or the thread that waits for it would wait for ever.
    if (nMessage == WM_BLOCK_GUICALLBACK) {
        RunGuiCallbackRecord(wParam);
        return 0;
    }
    CZontaraDoc* pDocument = m_pDocument;
    if (pDocument == nullptr)
        return 0;
    switch (nMessage) {
        case WM_PATCH_INITIALIZED:
            pDocument->OnPatchInitialized(wParam, lParam);
            return 0;
        case WM_PATCH_INITFAILED:
            pDocument->OnPatchInitFailed(wParam, lParam);
            return 0;
        case WM_PATCH_STARTED:
            pDocument->OnPatchStarted(wParam, lParam);
            return 0;
        case WM_PATCH_STARTFAILED:
            pDocument->OnPatchStartFailed(wParam, lParam);
            return 0;
        case WM_PATCH_STOPPED:
            pDocument->OnPatchStopped(wParam, lParam);
            return 0;
        case WM_PATCH_RELEASED:
            pDocument->OnPatchReleased(wParam, lParam);
            return 0;
        case WM_PATCH_RELEASEFAILED:
            pDocument->OnPatchReleaseFailed(wParam, lParam);
            return 0;
        case WM_SCHEDULER_STARTED:
            pDocument->OnSchedulerStarted(wParam, lParam);
            return 0;
        case WM_SCHEDULER_STOPPED:
            pDocument->OnSchedulerStopped(wParam, lParam);
            return 0;
        case kSchedulerUpdate:
        case kSchedulerUpdate2:
            pDocument->OnSchedulerUpdate(wParam, lParam);
            return 0;
        case WM_BLOCK_UPDATEPAINT:
        case WM_BLOCK_PARAMCHANGED:
        case WM_BLOCK_PRIVATEDATACHANGED:
        case WM_BLOCK_INFOCHANGED:
        case WM_BLOCK_LABELCHANGED:
            return OnBlockNotice(nMessage, wParam, lParam);
        case kMsgToggleLockRequest:
            pDocument->ToggleLock();
            return 0;
        case kMsgStopPatchRequest:
            pDocument->StopPatch();
            return 0;
        case kMsgCommand:
            return OnCommand(static_cast<UINT>(wParam & 0xFFFF)) ? 0 : 1;
        default:
            return 0;
    }
}

LRESULT CZontaraView::OnBlockNotice(UINT nMessage, WPARAM wParam, LPARAM lParam) {
    if (m_pPatchView == nullptr)
        return 0;
    // A notice may be queued for a block that has left the patch since: only a block still in the
    // patch is told.
    CBlockView* pBlockView = nullptr;
    for (CObjectView* pObject : m_pPatchView->GetObjects()) {
        auto* pBlock = dynamic_cast<CBlockView*>(pObject);
        if (pBlock != nullptr &&
            reinterpret_cast<WPARAM>(static_cast<CEngineBlockView*>(pBlock)) == wParam) {
            pBlockView = pBlock;
            break;
        }
    }
    if (pBlockView == nullptr)
        return 0;
    switch (nMessage) {
        case WM_BLOCK_UPDATEPAINT:
            pBlockView->InvalidateIcon();
            break;
        case WM_BLOCK_PARAMCHANGED:
            pBlockView->OnParamChanged(static_cast<int>(lParam));
            m_pDocument->MarkModified();
            break;
        case WM_BLOCK_PRIVATEDATACHANGED:
            m_pDocument->OnPrivateDataChanged();
            break;
        case WM_BLOCK_INFOCHANGED:
            pBlockView->OnExportChanged(TRUE);
            break;
        case WM_BLOCK_LABELCHANGED:
            pBlockView->RefreshParamLayout(static_cast<int>(lParam));
            break;
        default:
            break;
    }
    return 0;
}

// ---- Commands -----------------------------------------------------------------------------------

bool CZontaraView::OnCommand(UINT nCommand) {
    if (m_pDocument == nullptr)
        return false;
    if (ztr::OnDialogCommand(*this, nCommand))
        return true;
    switch (nCommand) {
        case kCmdNextWindow:
        case kCmdPreviousWindow:
            if (auto* pFrame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
                if (QMdiArea* pArea = pFrame->mdiArea()) {
                    if (nCommand == kCmdNextWindow)
                        pArea->activateNextSubWindow();
                    else
                        pArea->activatePreviousSubWindow();
                }
            }
            return true;
        case kCmdPatchProtection:
            OnPatchProtection();
            return true;
        default:
            if (m_pPatchView != nullptr && m_pPatchView->OnPatchCommand(nCommand)) {
                RefreshPatch();
                return true;
            }
            return m_pDocument->OnCommand(nCommand);
    }
}

bool CZontaraView::GetCommandState(UINT nCommand, CZontaraDoc::CCommandState& state) const {
    if (m_pDocument == nullptr)
        return false;
    if (ztr::GetDialogCommandState(*this, nCommand, state))
        return true;
    if (nCommand == kCmdPatchProtection) {
        state.bEnabled = m_pPatchView != nullptr && !m_pPatchView->IsLocked();
        state.bChecked = m_pPatchView != nullptr && m_pPatchView->IsPatchProtected();
        return true;
    }
    if (m_pPatchView != nullptr) {
        state = CZontaraDoc::CCommandState{};
        if (m_pPatchView->GetPatchCommandState(nCommand, state.bEnabled, state.bChecked,
                                               state.strText)) {
            return true;
        }
    }
    return m_pDocument->GetCommandState(nCommand, state);
}

void CZontaraView::OnPatchProtection() {
    if (m_pPatchView == nullptr || m_pPatchView->IsLocked())
        return;
    std::string strPassword;
    if (!m_pPatchView->IsPatchProtected()) {
        if (!m_host.AskPassword(true, strPassword))
            return;
        m_pPatchView->Protect(strPassword);
        m_pDocument->MarkModified();
        return;
    }
    if (!m_host.AskPassword(false, strPassword))
        return;
    if (!m_pPatchView->CheckPassword(strPassword)) {
        m_host.ShowError("Wrong Password!");
        return;
    }
    m_pPatchView->Unprotect();
    m_pDocument->MarkModified();
}
