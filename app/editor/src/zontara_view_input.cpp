// The patch window's side of editing: mouse and keys converted for the patch view, the mouse
// capture, status and balloon texts, scrolling, the drop target of the block tree and the menus.
#include <QtCore/QMimeData>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStatusBar>

#include <cstdio>

#include "platform/guid.h"
#include "platform/qt/ansi_string.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/editor/font_record.h"
#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/live_controls.h"
#include "zontara/app/editor/patch_edit.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/balloon_tip.h"
#include "zontara/app/shell/block_tree_bar.h"
#include "zontara/app/shell/child_frame.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/document_host.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"

ZTR_SOURCE_VERSION()

namespace {

// The key code of a Qt key, as the patch view and the key commands know keys; 0 for none.
UINT KeyCode(int nKey) {
    if (nKey >= Qt::Key_A && nKey <= Qt::Key_Z)
        return static_cast<UINT>('A' + (nKey - Qt::Key_A));
    if (nKey >= Qt::Key_0 && nKey <= Qt::Key_9)
        return static_cast<UINT>('0' + (nKey - Qt::Key_0));
    if (nKey >= Qt::Key_F1 && nKey <= Qt::Key_F24)
        return static_cast<UINT>(0x70 + (nKey - Qt::Key_F1));
    switch (nKey) {
        case Qt::Key_Shift:
            return kKeyShift;
        case Qt::Key_Control:
            return kKeyControl;
        case Qt::Key_Escape:
            return kKeyEscape;
        case Qt::Key_Left:
            return kKeyLeft;
        case Qt::Key_Up:
            return kKeyUp;
        case Qt::Key_Right:
            return kKeyRight;
        case Qt::Key_Down:
            return kKeyDown;
        case Qt::Key_Delete:
            return kKeyDelete;
        case Qt::Key_Space:
            return 0x20;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 0x0D;
        case Qt::Key_Tab:
            return 0x09;
        default:
            return 0;
    }
}

struct MenuItem {
    const char* pszText;  // nullptr: a separator
    UINT nCommand;
};

constexpr MenuItem kDesignTimeMenu[] = {
    {"&Paste", kCmdPasteHere},
    {"Select &All", kCmdEditSelectAll},
    {nullptr, 0},
    {"&Lock", 32773},
    {"Loc&k and Start", 32785},
    {nullptr, 0},
    {"Patch Protection", 32859},
    {"System &Options...", 32782},
};

constexpr MenuItem kRunTimeMenu[] = {
    {"Un&lock", 32773},
    {"&Start Patch\tAlt+S", 32774},
    {"S&top Patch\tAlt+T", 32775},
};

constexpr MenuItem kSelectionMenu[] = {
    {"Cu&t", kCmdEditCut},
    {"&Copy", kCmdEditCopy},
    {"&Delete", kCmdEditDelete},
    {nullptr, 0},
    {"Select &All", kCmdEditSelectAll},
};

}  // namespace

// ---- Conversions --------------------------------------------------------------------------------

POINT CZontaraView::ToLogical(const QPoint& point) const {
    const POINT scroll = m_pPatchView != nullptr ? m_pPatchView->GetScrollPosition() : POINT{0, 0};
    return POINT{point.x() + scroll.x, point.y() + scroll.y};
}

UINT CZontaraView::MouseFlags(Qt::KeyboardModifiers modifiers) {
    UINT nFlags = 0;
    if (modifiers & Qt::ShiftModifier)
        nFlags |= kMouseFlagShift;
    if (modifiers & Qt::ControlModifier)
        nFlags |= kMouseFlagControl;
    return nFlags;
}

// ---- Mouse and keys -----------------------------------------------------------------------------

bool CZontaraView::TakeMouse(const QMouseEvent* pEvent, POINT& raw, UINT& nFlags) {
    m_lastMouse = pEvent->position().toPoint();
    raw = ToLogical(m_lastMouse);
    nFlags = MouseFlags(pEvent->modifiers());
    return m_pPatchView != nullptr;
}

void CZontaraView::mouseMoveEvent(QMouseEvent* pEvent) {
    POINT raw{};
    UINT nFlags = 0;
    if (TakeMouse(pEvent, raw, nFlags))
        m_pPatchView->TrackMouse(nFlags, ztr::SnapToGrid(raw), raw);
}

void CZontaraView::mousePressEvent(QMouseEvent* pEvent) {
    POINT raw{};
    UINT nFlags = 0;
    if (!TakeMouse(pEvent, raw, nFlags))
        return;
    if (pEvent->button() == Qt::LeftButton)
        m_pPatchView->OnLButtonDown(nFlags, ztr::SnapToGrid(raw), raw);
    else if (pEvent->button() == Qt::RightButton)
        m_pPatchView->OnRButtonDown(nFlags, raw);
}

void CZontaraView::mouseReleaseEvent(QMouseEvent* pEvent) {
    POINT raw{};
    UINT nFlags = 0;
    if (!TakeMouse(pEvent, raw, nFlags))
        return;
    if (pEvent->button() == Qt::LeftButton)
        m_pPatchView->OnLButtonUp(nFlags, ztr::SnapToGrid(raw));
    else if (pEvent->button() == Qt::RightButton)
        m_pPatchView->OnRButtonUp(nFlags, raw, POINT{m_lastMouse.x(), m_lastMouse.y()});
}

void CZontaraView::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    m_lastMouse = pEvent->position().toPoint();
    if (m_pPatchView == nullptr || pEvent->button() != Qt::LeftButton)
        return;
    m_pPatchView->OnLButtonDblClk(MouseFlags(pEvent->modifiers()), ToLogical(m_lastMouse));
}

void CZontaraView::keyPressEvent(QKeyEvent* pEvent) {
    // A key a control passed on already, coming up from the control unhandled.
    if (pEvent == m_pForwardedKey) {
        m_pForwardedKey = nullptr;
        return;
    }
    m_modifiers = pEvent->modifiers();
    const UINT nKey = KeyCode(pEvent->key());
    if (m_pPatchView != nullptr && nKey != 0 && m_pPatchView->OnKeyDown(nKey))
        return;
    QWidget::keyPressEvent(pEvent);
}

void CZontaraView::keyReleaseEvent(QKeyEvent* pEvent) {
    m_modifiers = pEvent->modifiers();
    const UINT nKey = KeyCode(pEvent->key());
    if (m_pPatchView != nullptr && nKey != 0 && m_pPatchView->OnKeyUp(nKey))
        return;
    QWidget::keyReleaseEvent(pEvent);
}

bool CZontaraView::IsShiftHeld() const {
    return (m_modifiers & Qt::ShiftModifier) != 0;
}

// ---- What the patch view asks of the window -----------------------------------------------------

void CZontaraView::CaptureMouse() {
    m_bCaptured = true;
    if (isVisible())
        grabMouse();
}

void CZontaraView::ReleaseMouseCapture() {
    if (m_bCaptured && QWidget::mouseGrabber() == this)
        releaseMouse();
    m_bCaptured = false;
}

void CZontaraView::SetStatusText(const std::string& strText) {
    m_strStatus = strText;
    if (auto* pMain = qobject_cast<QMainWindow*>(window())) {
        if (strText.empty())
            pMain->statusBar()->clearMessage();
        else
            pMain->statusBar()->showMessage(ztr::AnsiToQString(strText));
    }
}

void CZontaraView::SetBalloonText(const std::string& strText) {
    // The balloon holds 80 characters at most.
    const std::string strShown = strText.substr(0, 80);
    if (strShown == m_strBalloon)
        return;
    m_strBalloon = strShown;
    CChildFrame* pFrame = GetDocument() != nullptr ? GetDocument()->GetFrame() : nullptr;
    if (pFrame == nullptr)
        return;
    // The frame's tip asks this view for its text; the tool is the whole view, which has grown
    // since the frame registered it.
    CBalloonTip& tip = pFrame->GetBalloonTip();
    CBalloonTip::CToolInfo tool;
    if (tip.GetToolInfo(tool, this, 0)) {
        tool.rect = QRect(mapTo(pFrame, QPoint(0, 0)), size());
        tip.SetToolInfo(tool);
    }
    if (strShown.empty())
        tip.Hide();
    else
        tip.TextChanged(this, 0);
}

void CZontaraView::FocusWindow() {
    setFocus(Qt::MouseFocusReason);
}

bool CZontaraView::GetCursorPoint(POINT& raw, POINT& snapped) const {
    if (m_pPatchView == nullptr)
        return false;
    raw = ToLogical(m_lastMouse);
    snapped = ztr::SnapToGrid(raw);
    return true;
}

SIZE CZontaraView::GetClientSize() const {
    const int nWidth = width() - (m_pVScroll->isVisible() ? m_pVScroll->width() : 0);
    const int nHeight = height() - (m_pHScroll->isVisible() ? m_pHScroll->height() : 0);
    return SIZE{nWidth, nHeight};
}

void CZontaraView::ScrollTo(POINT point) {
    if (m_pPatchView == nullptr)
        return;
    RefreshPatch();
    m_pHScroll->setValue(static_cast<int>(point.x));
    m_pVScroll->setValue(static_cast<int>(point.y));
    m_pPatchView->SetScrollPosition(POINT{m_pHScroll->value(), m_pVScroll->value()});
    update();
}

void CZontaraView::MarkDocumentModified() {
    if (m_pDocument != nullptr)
        m_pDocument->MarkModified();
    RefreshPatch();
}

void CZontaraView::ClearDocumentModified() {
    if (m_pDocument != nullptr)
        m_pDocument->ClearModified();
}

std::string CZontaraView::GetDocumentPath() const {
    return m_pDocument != nullptr ? m_pDocument->GetPathName() : std::string();
}

// ---- Menus --------------------------------------------------------------------------------------

QMenu* CZontaraView::GetLastMenu() const {
    return m_pLastMenu;
}

QMenu* CZontaraView::NewCommandMenu(const char* pszTitle) {
    auto* pMenu = new QMenu(QString::fromUtf8(pszTitle), this);
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    connect(pMenu, &QMenu::triggered, this, [this](QAction* pAction) {
        const UINT nCommand = pAction->data().toUInt();
        // A command the window does not take (the options) is the frame's: it goes through the
        // frame's chain, as the same command of the menu bar does.
        if (!OnCommand(nCommand)) {
            if (CMainFrame* pFrame = m_host.GetMainFrame())
                pFrame->RouteCommand(nCommand);
        }
    });
    return pMenu;
}

void CZontaraView::PopupMenu(QMenu* pMenu, POINT point) {
    // Every item shows the state its command has now.
    for (QAction* pAction : pMenu->actions()) {
        if (pAction->isSeparator())
            continue;
        CZontaraDoc::CCommandState state;
        const UINT nCommand = pAction->data().toUInt();
        if (GetCommandState(nCommand, state))
            pAction->setEnabled(state.bEnabled);
        else if (CMainFrame* pFrame = m_host.GetMainFrame())
            pAction->setEnabled(pFrame->QueryCommandState(nCommand).bEnabled);
    }
    m_pLastMenu = pMenu;
    pMenu->popup(mapToGlobal(QPoint(point.x, point.y)));
}

void CZontaraView::ShowObjectMenu(QMenu* pMenu, POINT point, CObjectView* pObject) {
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    connect(pMenu, &QMenu::triggered, this, [this, pObject](QAction* pAction) {
        RunObjectCommand(pAction->data().toUInt(), pObject);
    });
    m_pLastMenu = pMenu;
    pMenu->popup(mapToGlobal(QPoint(point.x, point.y)));
}

bool CZontaraView::IsObjectCommandEnabled(UINT nCommand, CObjectView* pObject) {
    if (m_pPatchView == nullptr)
        return false;
    m_pPatchView->SetMenuTarget(pObject);
    CZontaraDoc::CCommandState state;
    const bool bEnabled = GetCommandState(nCommand, state) && state.bEnabled;
    m_pPatchView->SetMenuTarget(nullptr);
    return bEnabled;
}

void CZontaraView::LocateBlockType(const std::string& strPath, CBlockType* pBlockType) {
    CMainFrame* pFrame = m_host.GetMainFrame();
    if (auto* pTree =
            pFrame != nullptr ? dynamic_cast<CTreeDlgBar*>(pFrame->GetBlockTreeBar()) : nullptr) {
        pTree->SelectItem(strPath, pBlockType);
    }
}

void CZontaraView::RunObjectCommand(UINT nCommand, CObjectView* pObject) {
    CPatchView* pPatch = m_pPatchView;
    if (pPatch == nullptr || pPatch->IndexOf(pObject) >= pPatch->GetObjects().size())
        return;
    pPatch->SetMenuTarget(pObject);
    OnCommand(nCommand);
    // The command may have closed the patch.
    if (m_pPatchView == pPatch)
        pPatch->SetMenuTarget(nullptr);
}

namespace {

template <size_t N>
void AddItems(QMenu* pMenu, const MenuItem (&items)[N]) {
    for (const MenuItem& item : items) {
        if (item.pszText == nullptr) {
            pMenu->addSeparator();
            continue;
        }
        QAction* pAction = pMenu->addAction(QString::fromUtf8(item.pszText));
        pAction->setData(item.nCommand);
        pAction->setObjectName(QString::fromLatin1(kCommandObjectNamePrefix) +
                               QString::number(item.nCommand));
    }
}

}  // namespace

void CZontaraView::ShowBackgroundMenu(POINT point) {
    QMenu* pMenu = NewCommandMenu("Patch");
    if (m_pPatchView != nullptr && m_pPatchView->IsLocked())
        AddItems(pMenu, kRunTimeMenu);
    else
        AddItems(pMenu, kDesignTimeMenu);
    PopupMenu(pMenu, point);
}

void CZontaraView::ShowSelectionMenu(POINT point) {
    QMenu* pMenu = NewCommandMenu("Multiple Selection");
    AddItems(pMenu, kSelectionMenu);
    PopupMenu(pMenu, point);
}

// ---- Blocks from the catalog --------------------------------------------------------------------

CBlockView* CZontaraView::InsertBlockAt(CBlockType* pBlockType, POINT point) {
    if (m_pPatchView == nullptr || m_pPatchView->IsLocked() || pBlockType == nullptr)
        return nullptr;
    CBlockView* pBlock = m_pPatchView->InsertBlockAt(pBlockType, point);
    RefreshPatch();
    return pBlock;
}

CBlockView* CZontaraView::InsertBlockCascade(CBlockType* pBlockType, const std::string& strPath) {
    if (m_pPatchView == nullptr || m_pPatchView->IsLocked() || pBlockType == nullptr)
        return nullptr;
    CBlockView* pBlock = m_pPatchView->InsertBlockCascade(pBlockType, strPath);
    RefreshPatch();
    return pBlock;
}

CBlockView* CZontaraView::InsertBlockAt(const GUID& clsid, POINT point) {
    CManager* pManager = CPatchView::GetApplicationManager();
    CLibraryTree* pTree = pManager != nullptr ? pManager->GetLibraryTree() : nullptr;
    return InsertBlockAt(pTree != nullptr ? pTree->FindBlockType(clsid) : nullptr, point);
}

namespace {

// What the block tree drags: a block type ("{CLSID}\n<item path>") or a macro file
// ("<path>\n<item path>"); only the first line names what to insert.
constexpr const char* kMacroMimeType = "application/x-zontara-macro";

std::string FirstLine(const QByteArray& data) {
    const qsizetype nEnd = data.indexOf('\n');
    return (nEnd < 0 ? data : data.left(nEnd)).toStdString();
}

bool CarriesInsertable(const QMimeData& data) {
    return data.hasFormat(CZontaraView::kBlockMimeType) || data.hasFormat(kMacroMimeType);
}

// A patch takes a copy of what the block tree drags, whatever the drag proposes: the tree takes out
// an item that was moved away.
void AcceptAsCopy(QDropEvent* pEvent) {
    pEvent->setDropAction(Qt::CopyAction);
    pEvent->accept();
}

}  // namespace

void CZontaraView::dragEnterEvent(QDragEnterEvent* pEvent) {
    if (CarriesInsertable(*pEvent->mimeData()) && m_pPatchView != nullptr &&
        !m_pPatchView->IsLocked()) {
        AcceptAsCopy(pEvent);
    }
}

void CZontaraView::dragMoveEvent(QDragMoveEvent* pEvent) {
    if (CarriesInsertable(*pEvent->mimeData()))
        AcceptAsCopy(pEvent);
}

void CZontaraView::dropEvent(QDropEvent* pEvent) {
    if (InsertDropped(*pEvent->mimeData(), pEvent->position().toPoint()))
        AcceptAsCopy(pEvent);
}

bool CZontaraView::InsertDropped(const QMimeData& data, const QPoint& point) {
    const POINT at = ToLogical(point);
    if (data.hasFormat(kMacroMimeType)) {
        if (m_pPatchView == nullptr || m_pPatchView->IsLocked() ||
            !m_pPatchView->PasteMacro(FirstLine(data.data(kMacroMimeType)), &at))
            return false;
        RefreshPatch();
        return true;
    }
    CLSID clsid{};
    return ztr::GuidFromString(FirstLine(data.data(kBlockMimeType)), &clsid) &&
           InsertBlockAt(clsid, at) != nullptr;
}

// ---- Live controls and command timers -----------------------------------------------------------

void CZontaraView::SyncLiveControls() {
    m_bSyncPending = false;
    m_pLiveControls->Sync(m_pPatchView);
}

void CZontaraView::ForwardKey(QKeyEvent* pEvent) {
    m_pForwardedKey = pEvent;
    m_modifiers = pEvent->modifiers();
    const UINT nKey = KeyCode(pEvent->key());
    if (m_pPatchView != nullptr && nKey != 0)
        m_pPatchView->OnKeyDown(nKey);
}

void CZontaraView::StartCommandTimer(UINT nControlID, int nPeriod) {
    StopCommandTimer(nControlID);
    m_commandTimers[nControlID] = startTimer(std::max(nPeriod, 1), Qt::PreciseTimer);
}

void CZontaraView::StopCommandTimer(UINT nControlID) {
    const auto it = m_commandTimers.find(nControlID);
    if (it == m_commandTimers.end())
        return;
    killTimer(it->second);
    m_commandTimers.erase(it);
}

void CZontaraView::timerEvent(QTimerEvent* pEvent) {
    for (const auto& [nControlID, nTimer] : m_commandTimers) {
        if (nTimer != pEvent->timerId())
            continue;
        // The identifier may belong to another kind of control by now (after a wrap).
        CObjectView* pOwner =
            m_pPatchView != nullptr ? m_pPatchView->GetCtrlIDServer().Lookup(nControlID) : nullptr;
        if (auto* pCommand = dynamic_cast<CCommandParamChangerView*>(pOwner))
            pCommand->ApplyControlValue();
        return;
    }
    QWidget::timerEvent(pEvent);
}

// ---- The system's choosers
// -----------------------------------------------------------------------

bool CZontaraView::ChooseFont(LOGFONT& font, COLORREF& color) {
    if (m_fontChooser)
        return m_fontChooser(font, color);
    bool bOk = false;
    const QFont chosen = QFontDialog::getFont(&bOk, ztr::FontRecord(font).ToQFont(), this);
    if (!bOk)
        return false;
    LOGFONT lf = font;
    lf.lfHeight = chosen.pixelSize() > 0 ? -chosen.pixelSize()
                                         : -static_cast<LONG>(chosen.pointSizeF() * 96 / 72 + 0.5);
    lf.lfWeight = chosen.weight();
    lf.lfItalic = chosen.italic() ? 1 : 0;
    lf.lfUnderline = chosen.underline() ? 1 : 0;
    lf.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
    const std::string face = chosen.family().toStdString();
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face.c_str());
    font = lf;
    return true;
}

bool CZontaraView::ChooseColor(COLORREF& color) {
    if (m_colorChooser)
        return m_colorChooser(color);
    const QColor chosen = QColorDialog::getColor(
        QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
               static_cast<int>((color >> 16) & 0xFF)),
        window());
    if (!chosen.isValid())
        return false;
    color = static_cast<COLORREF>(chosen.red()) | (static_cast<COLORREF>(chosen.green()) << 8) |
            (static_cast<COLORREF>(chosen.blue()) << 16);
    return true;
}
