// The window of one patch: it draws the patch of its document, and it is the one window to which
// every other thread posts its notices about the patch (the run-control thread's outcomes, the
// schedulers' start and stop, the blocks' paint, parameter, information, label and GUI call-back
// notices). It hands each notice, on the GUI thread, to the document or to the block view named in
// wParam. It also takes the commands sent to it (WM_COMMAND) for its document, and keeps the
// application's record of the active patch window.
#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include <functional>
#include <map>
#include <string>

#include "platform/guid.h"
#include "platform/qt/message_event.h"
#include "platform/types.h"
#include "zontara/app/editor/patch_window_host.h"
#include "zontara/app/shell/zontara_doc.h"

class CBlockType;
class CLiveControls;
class CBlockView;
class CObjectView;
class CPatchView;
class QMimeData;
class QPainter;
class QScrollBar;
class IDocumentHost;

class CZontaraView : public QWidget, public CPatchWindowHost {
public:
    // A command sent to the window; wParam's low word is the command identifier.
    static constexpr UINT kMsgCommand = 0x0111;
    // Requests from the threads of blocks, carried out by the document (wParam, lParam 0).
    static constexpr UINT kMsgToggleLockRequest = WM_APP + 40;
    static constexpr UINT kMsgStopPatchRequest = WM_APP + 41;

    CZontaraView(CZontaraDoc& document, IDocumentHost& host, QWidget* pParent = nullptr);
    ~CZontaraView() override;
    CZontaraView(const CZontaraView&) = delete;
    CZontaraView& operator=(const CZontaraView&) = delete;

    HWND Hwnd() { return ztr::ToHwnd(this); }
    // NULL once the document has let go of its window.
    CZontaraDoc* GetDocument() const { return m_pDocument; }
    // The document's patch, NULL before the initial update and after DetachPatch.
    CPatchView* GetPatchView() const { return m_pPatchView; }

    // Takes the document's patch and attaches it to this window; TRUE when loading left broken
    // objects that were dropped (the document is then modified).
    BOOL OnInitialUpdate();
    // The patch is about to be deleted: the view forgets it.
    void DetachPatch();
    // The document is closing: the view forgets it too.
    void DetachDocument();

    // Activation of a patch window (pActivated, pDeactivated: the views concerned).
    void OnActivateView(bool bActivate, CZontaraView* pActivated, CZontaraView* pDeactivated);

    // ---- Cursor kinds -------------------------------------------------------------------------
    int GetCursorMode() const override { return m_nCursorMode; }
    void SetCursorMode(int nKind) override;
    void RestoreCursorMode() override;

    // ---- Editing: what the patch view's mouse handling asks of its window (CPatchWindowHost).
    // The MIME type the block tree drags a block with: the block type's class identifier as text.
    static constexpr const char* kBlockMimeType = "application/x-zontara-block";
    // What the block tree drags (a block type or a macro file) inserted at a point of the window;
    // false when it names nothing that can be inserted now.
    bool InsertDropped(const QMimeData& data, const QPoint& point);
    void CaptureMouse() override;
    void ReleaseMouseCapture() override;
    bool HasMouseCapture() const override { return m_bCaptured; }
    void SetStatusText(const std::string& strText) override;
    const std::string& GetStatusText() const { return m_strStatus; }
    void SetBalloonText(const std::string& strText) override;
    const std::string& GetBalloonText() const { return m_strBalloon; }
    void FocusWindow() override;
    bool GetCursorPoint(POINT& raw, POINT& snapped) const override;
    SIZE GetClientSize() const override;
    void ScrollTo(POINT point) override;
    void RefreshFeedback() override { update(); }
    void MarkDocumentModified() override;
    void ClearDocumentModified() override;
    std::string GetDocumentPath() const override;
    void ShowBackgroundMenu(POINT point) override;
    void ShowSelectionMenu(POINT point) override;
    void SendCommand(UINT nCommand) override { OnCommand(nCommand); }
    bool IsShiftHeld() const override;
    // The menu shown last (nullptr once it is gone); its actions carry their command ids.
    QMenu* GetLastMenu() const;
    // An object's context menu at a device point, its items in the states they were given: the
    // chosen command runs with the object as its target (see CPatchView::GetCommandTarget).
    void ShowObjectMenu(QMenu* pMenu, POINT point, CObjectView* pObject);
    // Whether the command is enabled with the object as its target.
    bool IsObjectCommandEnabled(UINT nCommand, CObjectView* pObject);
    void LocateBlockType(const std::string& strPath, CBlockType* pBlockType) override;
    // Inserts a block of the type centred on the logical point, as the block tree's drop and the
    // Patch menu do; nullptr (reported) when the block cannot be made or the patch is locked.
    CBlockView* InsertBlockAt(CBlockType* pBlockType, POINT point);
    CBlockView* InsertBlockAt(const GUID& clsid, POINT point);
    // The block at the patch's cascade point (the block tree's Allocate).
    CBlockView* InsertBlockCascade(CBlockType* pBlockType, const std::string& strPath);
    // A window point in the patch's logical units.
    POINT ToLogical(const QPoint& point) const;

    // ---- The live controls of the changers.
    CLiveControls& GetLiveControls() { return *m_pLiveControls; }
    // The widgets follow the changers now (the window also does it after every repaint).
    void SyncLiveControls();
    // A key pressed in a control: the patch view sees it first.
    void ForwardKey(QKeyEvent* pEvent);
    void StartCommandTimer(UINT nControlID, int nPeriod) override;
    void StopCommandTimer(UINT nControlID) override;
    bool ChooseFont(LOGFONT& font, COLORREF& color) override;
    bool ChooseColor(COLORREF& color) override;
    // Stand-ins for the system's choosers (tests); empty functions restore the dialogs.
    void SetFontChooser(std::function<bool(LOGFONT&, COLORREF&)> chooser) {
        m_fontChooser = std::move(chooser);
    }
    void SetColorChooser(std::function<bool(COLORREF&)> chooser) {
        m_colorChooser = std::move(chooser);
    }

    // The scroll range follows the patch's extent: a scroll bar shows while the patch is larger
    // than the window in its direction.
    void RefreshPatch();
    // The size of the whole patch in device units, as the scroll range has it.
    QSize GetTotalSize() const { return m_totalSize; }
    QScrollBar* GetHorizontalScrollBar() const { return m_pHScroll; }
    QScrollBar* GetVerticalScrollBar() const { return m_pVScroll; }

    // ---- Printing -----------------------------------------------------------------------------
    // The patch is printed on tiles of 1024 x 768 logical units.
    static constexpr LONG kTileWidth = 1024;
    static constexpr LONG kTileHeight = 768;
    struct CPrintPlan {
        SIZE extent{0, 0};
        int nAcross = 1;
        int nDown = 1;
        bool bLandscape = false;
        int GetPageCount() const { return nAcross * nDown; }
    };
    // The pages of a patch of that extent: floor(W / 1024) + 1 across, floor(H / 768) + 1 down,
    // landscape when the patch is wider than high.
    static CPrintPlan PlanPrinting(SIZE extent);
    // The plan for this patch, its extent recomputed first.
    CPrintPlan BeginPrinting();
    // Page nPage (from 1) on a printable area of pw x ph device units: the part of the patch it
    // shows (logical units) and where that goes, measured from the device origin.
    static void GetPageLayout(const CPrintPlan& plan, int nPage, int pw, int ph, QRect& source,
                              QRect& destination);
    // Draws page nPage of the patch, as the plan made when printing began.
    void PrintPage(QPainter& dc, const CPrintPlan& plan, int nPage, QSize printable) const;

    // Every message to the window: the notices, the block requests and sent commands.
    LRESULT OnMessage(UINT nMessage, WPARAM wParam, LPARAM lParam);
    // A command of the patch window or of its document; false when it is none of theirs.
    bool OnCommand(UINT nCommand);
    bool GetCommandState(UINT nCommand, CZontaraDoc::CCommandState& state) const;

protected:
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    // The patch window is closing: the document is asked first and may keep it open.
    void closeEvent(QCloseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void keyReleaseEvent(QKeyEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    void ApplyCursor();
    // The patch is scrolled to the scroll bars' positions.
    void OnScrolled();
    LRESULT OnBlockNotice(UINT nMessage, WPARAM wParam, LPARAM lParam);
    // Protects the patch with a new password, or removes the protection with the right one.
    void OnPatchProtection();
    // The patch view's flags of a mouse event: 4 SHIFT, 8 CTRL.
    static UINT MouseFlags(Qt::KeyboardModifiers modifiers);
    // Remembers where the mouse is and gives its logical point and flags; false without a patch.
    bool TakeMouse(const QMouseEvent* pEvent, POINT& raw, UINT& nFlags);
    QMenu* NewCommandMenu(const char* pszTitle);
    void PopupMenu(QMenu* pMenu, POINT point);
    // The command with the object as its target, when the object is still in the patch.
    void RunObjectCommand(UINT nCommand, CObjectView* pObject);

    ztr::WindowRegistration m_registration;
    IDocumentHost& m_host;
    CZontaraDoc* m_pDocument;
    CPatchView* m_pPatchView = nullptr;
    int m_nCursorMode = kCursorArrow;
    int m_nPreviousCursorMode = kCursorArrow;
    QSize m_totalSize;
    QScrollBar* m_pHScroll;
    QScrollBar* m_pVScroll;
    bool m_bCaptured = false;
    std::string m_strStatus;
    std::string m_strBalloon;
    QPoint m_lastMouse;
    // The modifier keys held at the last key event.
    Qt::KeyboardModifiers m_modifiers;
    // The key event a control passed to the patch view, so that it is not handled twice when it
    // comes up to the window.
    const QKeyEvent* m_pForwardedKey = nullptr;
    // Cleared by Qt when the menu goes.
    QPointer<QMenu> m_pLastMenu;
    CLiveControls* m_pLiveControls;
    bool m_bSyncPending = false;
    // Command timers: control identifier -> Qt timer.
    std::map<UINT, int> m_commandTimers;
    std::function<bool(LOGFONT&, COLORREF&)> m_fontChooser;
    std::function<bool(COLORREF&)> m_colorChooser;
};
