// The visual model of one patch. It is not a window: it owns the engine's run-time patch, every
// object of the patch in one z-ordered list and the selection, draws itself with a QPainter on
// whatever window is attached (none while the program runs hidden), switches its objects between
// design mode and run mode as the patch is locked and unlocked, and is the object a patch file
// stores.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/types.h"
#include "zontara/app/editor/command_changer_view_events.h"
#include "zontara/app/editor/ctrl_id_server.h"
#include "zontara/app/editor/editing_history.h"
#include "zontara/app/editor/font_record.h"
#include "zontara/app/editor/object_view.h"
#include "zontara/app/editor/patch_window_host.h"
#include "zontara/app/editor/unplaced_link.h"
#include "zontara/core/editor_link.h"

class CBlockType;
class CBlockLinkView;
class CCommonTask;
class CBlockView;
class CLinkView;
class CParamLinkView;
class CPatchEdit;
class CManager;
class CPatchData;
class QPainter;
class QWidget;

class CPatchView : public CObject,
                   public CObjectViewOwner,
                   public CEnginePatchView,
                   public CCommandEventHost {
    DECLARE_SERIAL(CPatchView)
public:
    // The record's version as this program writes it.
    static constexpr DWORD kRecordVersion = 2;
    // The tool modes the lock switches between.
    static constexpr int kToolRun = 0;
    static constexpr int kToolSelector = 1;
    // The placing tools: a text label, then the changer kinds.
    static constexpr int kToolLabel = 3;
    static constexpr int kToolEdit = 4;
    static constexpr int kToolHSlider = 5;
    static constexpr int kToolVSlider = 6;
    static constexpr int kToolCommand = 7;
    static constexpr int kToolCombo = 8;
    static constexpr int kToolCheckBox = 9;

    // What the mouse is doing.
    enum DragState : int {
        kDragIdle = 0,
        kDragPressed = 1,
        kDragMoving = 2,
        kDragCtrlPressed = 3,
        kDragCopying = 4,
        kDragResizing = 5,
        kDragBendPoint = 6,
        kDragRectangle = 7,
        kDragDataLink = 8,
        kDragParamLink = 9,
        kDragAfterMenu = 10,
    };

    // Views made from now on (also by loading) report through this manager and make their blocks
    // in its catalog; the application sets it once it has its manager. Not owned.
    static void SetApplicationManager(CManager* pManager);
    static CManager* GetApplicationManager();

    CPatchView();
    // Deletes the objects, then the run-time patch (which must be unlocked by then).
    ~CPatchView() override;
    CPatchView(const CPatchView&) = delete;
    CPatchView& operator=(const CPatchView&) = delete;

    void Serialize(CArchive& ar) override;

    // ---- Objects, in z-order (first drawn first); the view owns them.
    const std::vector<CObjectView*>& GetObjects() const { return m_objects; }
    // Takes ownership: links go under everything (the head), other objects on top (the tail).
    void AddObject(CObjectView* pObject, BOOL bAtHead);
    // The object's place in the z-order (the count when it is not in the list), and moving it to
    // a place (the end when beyond it).
    size_t IndexOf(const CObjectView* pObject) const;
    void MoveObjectTo(CObjectView* pObject, size_t nIndex);
    // Takes the object out of the list; detached and kept by the caller, or deleted.
    void RemoveObject(CObjectView* pObject, BOOL bDetachOnly);
    // A new block of the type centred on the snapped point, selected alone; nullptr (reported)
    // when the block cannot be made.
    CBlockView* InsertBlock(CBlockType* pBlockType, const std::string& strPath, POINT point);
    // As InsertBlockAt, at the cascade point moved by (5, 5) first.
    CBlockView* InsertBlockCascade(CBlockType* pBlockType, const std::string& strPath);
    // Removes and deletes every object that loading marked broken; TRUE when one went.
    BOOL RemoveBrokenObjects();

    // ---- Editing with the mouse and the keys (the window converts points to logical units).
    void SetWindowHost(CPatchWindowHost* pHost) { m_pHost = pHost; }
    CPatchWindowHost* GetWindowHost() const { return m_pHost; }
    void SetMode(int nMode);
    int GetDragState() const { return m_nDragState; }
    void TrackMouse(UINT nFlags, POINT snapped, POINT raw);
    void OnLButtonDown(UINT nFlags, POINT snapped, POINT raw);
    void OnLButtonUp(UINT nFlags, POINT snapped);
    void OnLButtonDblClk(UINT nFlags, POINT raw);
    void OnRButtonDown(UINT nFlags, POINT point);
    // point: logical (the clicked point); screen: where the menu opens, in device units.
    void OnRButtonUp(UINT nFlags, POINT point, POINT device);
    // Non-zero when the key was handled.
    BOOL OnKeyDown(UINT nKey);
    BOOL OnKeyUp(UINT nKey);
    void CancelMouseAction(BOOL bClearSelection);
    // The drag feedback (moving outlines, the band, the line of a link being drawn, a bend point),
    // painted over the patch in logical units.
    void DrawFeedback(QPainter& dc);
    CObjectView* GetHoveredObject() const { return m_pHovered; }
    CObjectView* GetContextObject() const { return m_pContext; }
    // The output of the hovered block under the mouse, -1 when none.
    int GetPinIndex() const { return m_nPinIndex; }
    void SetContextObject(CObjectView* pObject) { m_pContext = pObject; }
    // The link being drawn, nullptr when none.
    CLinkView* GetDrawnLink() const;
    POINT GetDragOrigin() const { return m_ptOrigin; }
    POINT GetLastRawPoint() const { return m_ptLastRaw; }

    // ---- Edits of the selection and of the patch; each records one action and marks the
    // document modified.
    CEditingHistory& GetHistory() { return m_history; }
    // Objects move by (x, y) minus the drag origin; bRawOffset: by (x, y), unrecorded (history).
    void MoveSelection(LONG x, LONG y, BOOL bRawOffset);
    void DuplicateSelection(LONG x, LONG y);
    // Takes the selection (and the links of its blocks and changers) out of the patch; unless
    // bNoHistory, a "Delete" action holds them. pHolder: the buffer already holding them.
    void DeleteSelection(BOOL bNoHistory, CPatchEdit* pHolder = nullptr);
    void FinishDataLink();
    void FinishParamLink();
    // The control of a placing tool in the rectangle, recorded as "Add Object".
    CObjectView* InsertControl(int nMode, const RECT& rect);
    // A new, unplaced object of a placing tool's kind (nullptr for another mode), and the mode
    // whose kind an object is (the selector's for blocks and links).
    static CObjectView* NewControl(int nMode, CPatchView* pOwner);
    static int ControlMode(const CObjectView* pObject);
    // A block of the type centred on the point (the block tree's drop, the Patch menu), recorded
    // as "Add Block"; nullptr when the block cannot be made.
    CBlockView* InsertBlockAt(CBlockType* pBlockType, POINT point);
    // The objects of a patch file pasted at the point (or, without one, the cascade point moved
    // by (5, 5)), recorded as "Copy"; FALSE (reported) when refused.
    BOOL PasteMacro(const std::string& strPath, const POINT* pPosition);
    void Undo();
    void Redo();

    // ---- The patch commands routed by the window; FALSE when the command is none of these.
    BOOL OnPatchCommand(UINT nCommand);
    // bEnabled, bChecked and, for undo and redo, the menu text.
    BOOL GetPatchCommandState(UINT nCommand, bool& bEnabled, bool& bChecked, std::string& strText);
    void OnPasteHere();
    void OnAddPin();
    void OnRemovePin();
    void OnSelectDepending();
    // The chosen font and text colour go to the context object and become the patch's defaults;
    // the chosen background colour to the context command control.
    void OnSetFont();
    void OnSetColor();

    // ---- Commands of the object menus (patch_view_tasks.cpp).
    // The object the object commands act on: the object whose context menu is being answered,
    // else the one selected object (nullptr without exactly one).
    CObjectView* GetCommandTarget() const;
    // While its context menu is built and its command runs, the object is the command target;
    // nullptr ends that.
    void SetMenuTarget(CObjectView* pObject) { m_pMenuTarget = pObject; }
    // 32860..32869 run the pin menu's task on the context block's output, 32870 lists them all.
    void OnCommonTask(UINT nCommand);
    // Inserts the task's block, or pastes its macro, beside the context block and links it to the
    // output the block's tasks were listed for; one "Copy" edit.
    void RunCommonTask(const CCommonTask& task);
    // 32796..32801 fire the block's n-th command parameter that may be fired now, 32802 opens
    // its parameters.
    void OnBlockCommandParam(UINT nCommand);
    // The block tree selects the context block's type.
    void OnLocateBlock();
    // The timer command controls fire every period while the patch runs: the document starts
    // their timers after the start commands and ends them before the stop commands.
    void StartCommandTimers();
    void StopCommandTimers();

    // The document is modified, or clean again (undo back to the saved state).
    void MarkModified();
    void ClearModified();

    // ---- The document: told when a change of the patch should be saved.
    void SetModifiedHandler(std::function<void()> handler) { m_onModified = std::move(handler); }
    void SetModified() const {
        if (m_onModified)
            m_onModified();
    }

    // ---- The window.
    // Remembers the window, lets every object make its control, then drops the broken objects;
    // TRUE when one went (the document is then modified).
    BOOL AttachToWindow(QWidget* pWindow);
    POINT GetScrollPosition() const { return m_ptScroll; }
    void SetScrollPosition(POINT pt) { m_ptScroll = pt; }

    // ---- Extent: the logical size, never smaller than the objects' bounding box.
    SIZE GetExtent() const { return m_extent; }
    // bNoShift: objects above or left of the origin stay where they are.
    void UpdateExtent(BOOL bNoShift);
    void GrowExtent(CObjectView* pObject);

    // ---- Selection.
    const std::vector<CObjectView*>& GetSelection() const { return m_selection; }
    // Links join the selection at its tail, other objects at its head.
    void SelectObject(CObjectView* pObject, BOOL bSelect, BOOL bRedraw);
    void Select(CObjectView* pObject, BOOL bSelect, BOOL bRedraw) {
        SelectObject(pObject, bSelect, bRedraw);
    }
    // Leaves the flag alone; whether the object was selected.
    BOOL Deselect(CObjectView* pObject);
    void SelectAll();
    // Exactly these objects, in this order (no repaint).
    void SelectObjects(const std::vector<CObjectView*>& objects);
    // The union of the selected rectangles; empty without a selection.
    RECT GetSelectionRect();
    BOOL IsSelected(CObjectView* pObject) const;

    // ---- Lock state and protection.
    void OnLock();
    void OnUnlock();
    int GetToolMode() const { return m_nToolMode; }
    void Protect(const std::string& strPassword);
    void Unprotect();
    // Whether the text is the protection password (the patch keeps only a salted digest of it).
    BOOL CheckPassword(const std::string& strPassword) const;

    // ---- Drawing: every object whose rectangle meets the painter's clip, in z-order.
    void Draw(QPainter& dc);
    // The navigator's and printing's rendering; bAll: also the objects outside the clip.
    void DrawScaled(QPainter& dc, BOOL bAll);

    void SetTextColor(COLORREF color) { m_textColor = color; }
    void SetPatchFont(const LOGFONT& lf) { m_font.SetLogFont(lf); }
    // The colours of the darkened brushes (by 10, by 15, and red by 25 with green and blue by 45),
    // each channel lowered modulo 256.
    static COLORREF Darken(COLORREF color, BYTE red, BYTE green, BYTE blue);

    // ---- CObjectViewOwner.
    QWidget* GetPatchWindow() const override { return m_pWindow; }
    POINT LogicalToDevice(POINT pt) const override;
    BOOL IsPatchLocked() const override { return m_bLocked; }
    BOOL IsPatchProtected() const override { return m_bProtected; }
    const ztr::FontRecord& GetPatchFont() const override { return m_font; }
    COLORREF GetPatchTextColor() const override { return m_textColor; }
    COLORREF GetMenuColor() const override;
    UINT NewControlID(CObjectView* pObject) override;
    void ReleaseControlID(UINT nID) override;

    // The identifiers of the patch's controls, by which the patch window routes their
    // notifications to the objects.
    CtrlIDServer& GetCtrlIDServer() { return m_ctrlIDServer; }
    const CtrlIDServer& GetCtrlIDServer() const { return m_ctrlIDServer; }

    // ---- CEnginePatchView.
    CPatchData* GetPatchData() const override { return m_pPatchData.get(); }
    HWND GetViewWindow() const override;
    BOOL IsLocked() const override { return m_bLocked; }
    void ClearSelection() override;
    void Select(CEngineBlockView* pBlockView, BOOL bSelect, BOOL bRedraw) override;
    void EnsureVisible() override;
    void UpdateRunStates() override;
    // The command changers that fire when the patch is unlocked (on the run-control thread).
    void FireUnlockCommands() override;

    // ---- CCommandEventHost: the key map and the event lists of the command changers.
    CCommandEvents& GetCommandEvents() override { return m_commandEvents; }

private:
    std::function<void()> m_onModified;
    // ---- Mouse handling (patch_view_mouse.cpp).
    CObjectView* HitObject(POINT point) const;
    void TrackHover(UINT nFlags, POINT raw);
    void TrackLinkTarget(POINT raw, bool bParamLink);
    void AutoScroll(POINT raw);
    // ---- The left button's press (patch_view_press.cpp): one handler per tool and drag state.
    // What a press in the selector's idle state landed on, in the order it is looked for.
    enum class PressHit {
        kResizeAnchor,  // an anchor of the hovered object (not a link): resize it
        kBendPoint,     // an inner bend point of the hovered link: move it
        kLinkEnd,       // an end point of the hovered link, which does not move alone
        kOutputPin,     // an output of the hovered block: draw a data link from it
        kChangerPin,    // the pin of the hovered changer: draw a parameter link from it
        kNothing,       // empty patch: drag a rubber band
        kLinkBranch,    // a link with SHIFT held: draw a new link branching from it
        kObject,        // any other object: press it, to move or select it
    };
    PressHit ClassifyPress(bool bShift) const;
    void PressLocked(UINT nFlags, POINT snapped, POINT raw);
    void PressToPlace(UINT nFlags, POINT snapped, POINT raw);
    void PressIdle(UINT nFlags, POINT snapped, POINT raw);
    void PressDrawingLink(UINT nFlags, POINT snapped, POINT raw);
    void ForgetMenu();
    void CapturePress(UINT nFlags, POINT snapped, POINT raw, POINT origin);
    void StartResize();
    void StartDataLink();
    void StartParamLink();
    void StartBand(POINT raw, bool bCtrl);
    void StartBranch(POINT snapped);
    void PressObject(bool bCtrl);
    void BeginDrawingLink(POINT first, int nState);
    // The link being drawn ends on the pin under the mouse; the drag is over.
    void FinishDrawnLink();
    void DeleteDrawnLinks();
    void SetCursor(int nKind);
    void SetStatus(const std::string& strText);
    void RetrackAtCursor(UINT nFlags);
    void EndResize();
    void EndBendPoint();
    void EndBand(UINT nFlags);
    RECT BandRect() const;
    void RecordAdded(CEditAction* pAction);
    // A refusal through the application's manager, at the error level.
    static void ReportError(const char* pszText);
    // A new data link from the output into the block's first free input that takes it, at the
    // head of the objects; nullptr when no input takes it.
    CBlockLinkView* LinkToFreeInput(CBlockView* pSource, int nOutput, CBlockView* pBlock);
    void RunBlockTask(const CCommonTask& task, CBlockView* pSource, int nOutput);
    void RunMacroTask(const CCommonTask& task, CBlockView* pSource, int nOutput);
    // Deselect everything, drag state idle: how the object commands end.
    void EndObjectCommand();

    CPatchWindowHost* m_pHost = nullptr;
    CEditingHistory m_history{this};
    int m_nDragState = kDragIdle;
    CObjectView* m_pHovered = nullptr;
    CObjectView* m_pContext = nullptr;
    CObjectView* m_pMenuTarget = nullptr;
    int m_nPinIndex = -1;
    int m_nHitCode = -1;
    BOOL m_bChangerPin = FALSE;
    BOOL m_bLinkToParam = FALSE;
    BOOL m_bButtonDown = FALSE;
    BOOL m_bScrolled = FALSE;
    POINT m_ptOrigin{0, 0};
    POINT m_ptLastSnapped{0, 0};
    POINT m_ptLastRaw{0, 0};
    // The point of the last right click (logical) and the link bend point under it.
    POINT m_ptMenu{0, 0};
    // The link being drawn, of either kind.
    ztr::UnplacedLink<CBlockLinkView> m_pDataLink;
    ztr::UnplacedLink<CParamLinkView> m_pParamLink;
    // The feedback on screen.
    bool m_bMoveShown = false;
    bool m_bRectShown = false;
    bool m_bLineShown = false;
    bool m_bBendShown = false;
    void SerializeObjects(CArchive& ar);
    void SerializeProtection(CArchive& ar);
    // The union of the objects' rectangles; FALSE when there are none.
    static BOOL UnionOfRects(const std::vector<CObjectView*>& objects, RECT& bounds);
    void AddDrawnLink(ztr::UnplacedLink<CLinkView> pLink, POINT end, CAddLinkAction* pAction);

    std::unique_ptr<CPatchData> m_pPatchData;
    ztr::FontRecord m_font;
    COLORREF m_textColor = 0;
    POINT m_ptScroll{0, 0};
    QWidget* m_pWindow = nullptr;
    BOOL m_bLocked = FALSE;
    BOOL m_bProtected = FALSE;
    std::string m_strPasswordDigest;
    int m_nToolMode = kToolSelector;
    POINT m_ptCascade{0, 0};
    SIZE m_extent{0, 0};
    std::vector<CObjectView*> m_objects;
    std::vector<CObjectView*> m_selection;
    CtrlIDServer m_ctrlIDServer;
    CCommandEvents m_commandEvents;
};
