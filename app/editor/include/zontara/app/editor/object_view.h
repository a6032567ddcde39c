// The common base of every visual object of a patch (blocks, links, parameter changers, labels):
// the geometry they share (a bounding rectangle, anchor points, handle rectangles), the selection,
// design-mode and broken flags, and the default hit testing, moving, repainting and drawing.
//
// Objects are a model, not windows: they draw with a QPainter on whatever window the patch is
// shown in, and do without one when the program runs hidden. Coordinates are logical units of the
// patch; the owner converts them to the window's device units.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/types.h"
#include "zontara/app/editor/font_record.h"

class CArchive;
class CObjectView;
class CPatchEditRecord;
class CPatchView;
class QPainter;
class QWidget;

// What an object needs of the patch that holds it. The patch view implements it (next to
// CObject), so objects reach their owner without depending on the whole patch view.
class CObjectViewOwner {
public:
    virtual ~CObjectViewOwner() = default;

    // The window the patch is shown in; nullptr while none is attached.
    virtual QWidget* GetPatchWindow() const = 0;
    // Converts a point from the patch's logical units to the window's device units.
    virtual POINT LogicalToDevice(POINT pt) const = 0;
    virtual BOOL IsPatchLocked() const = 0;
    virtual BOOL IsPatchProtected() const = 0;
    // The patch font and text colour that new labels and controls start with.
    virtual const ztr::FontRecord& GetPatchFont() const = 0;
    virtual COLORREF GetPatchTextColor() const = 0;
    // The colour of the brush that scaled drawing fills objects with.
    virtual COLORREF GetMenuColor() const = 0;
    // Hands out (and takes back) the child-window identifier of an object's control.
    virtual UINT NewControlID(CObjectView* pObject) = 0;
    virtual void ReleaseControlID(UINT nID) = 0;
};

class CObjectView : public CObject {
    DECLARE_SERIAL(CObjectView)
public:
    // Half the side of an anchor's square, and the margin repainted around an object with anchors.
    static constexpr LONG kAnchorHalf = 4;
    // A rectangular object's resize points, clockwise from its top-left corner.
    static constexpr int kRectAnchorCount = 8;
    enum RectAnchor : int {
        kAnchorTopLeft = 0,
        kAnchorTop = 1,
        kAnchorTopRight = 2,
        kAnchorRight = 3,
        kAnchorBottomRight = 4,
        kAnchorBottom = 5,
        kAnchorBottomLeft = 6,
        kAnchorLeft = 7,
    };

    CObjectView();
    explicit CObjectView(CObjectViewOwner* pOwner);
    ~CObjectView() override;
    CObjectView(const CObjectView&) = delete;
    CObjectView& operator=(const CObjectView&) = delete;

    // Takes the object out of its patch: clears the rectangle, the anchor and handle counts, the
    // control identifier and the selection, and sets design mode (the arrays keep their memory).
    virtual void Detach();
    // A new edit record of the object's kind, owned by the caller; nullptr for the base.
    virtual CPatchEditRecord* CreateEditRecord();
    // Creates the object's child window on the parent (changers and labels), or finishes the
    // object once placed (links).
    virtual void CreateControl(QWidget* pParent);
    virtual RECT GetRect();
    // Stores the rectangle and places the 8 anchors around it, clockwise from the top-left.
    virtual void SetRect(const RECT& rect, BOOL bRepaint);
    virtual BOOL HitTest(POINT point);
    // Whether the anchors react to the mouse: the base answers the selected flag.
    virtual BOOL HandlesActive();
    // The one-line text shown for the object under the mouse.
    virtual std::string GetDescription(POINT point);
    // Shows the object's context menu at a point of the window; FALSE when it has none.
    virtual BOOL ShowContextMenu(POINT point);
    // Logical to device units of the owner's window; unchanged while there is no window.
    virtual void LPtoDPRect(RECT& rect);
    virtual void LPtoDPPoint(POINT& point);
    virtual void SetSelected(BOOL bSelected, BOOL bRepaint);
    virtual void SetDesignMode(BOOL bDesignMode, BOOL bRepaint);
    virtual void OnLockChanged(BOOL bLocked);
    // Moves the rectangle's top-left corner to the point.
    virtual void MoveTo(POINT point);
    // Moves the rectangle, the anchors and the handles; the base ignores bKeepLinks.
    virtual void MoveBy(SIZE offset, BOOL bKeepLinks);
    // The rectangle moved by the offset, with the painter's pen and brush (the caller sets the
    // XOR composition).
    virtual void DrawMoveFeedback(QPainter& dc, SIZE offset);
    virtual void Draw(QPainter& dc);
    // Fills every handle rectangle with the colour of the painter's pen.
    virtual void DrawHandles(QPainter& dc);
    // Inverts an 8 x 8 square centred on every anchor.
    virtual void DrawAnchors(QPainter& dc);
    // The rendering of the patch navigator and printing.
    virtual void DrawScaled(QPainter& dc);
    virtual void DrawHandlesScaled(QPainter& dc);
    virtual void DrawAnchorsScaled(QPainter& dc);
    // Repaints the object's area of the owner's window (with the anchor margin when it has any).
    virtual void Invalidate();

    void AddAnchor(POINT point);
    // Inserts before the index; appends when the index is the count.
    void InsertAnchor(int nIndex, POINT point);
    void RemoveAnchor(int nIndex);
    // The first anchor whose square holds the point, while the anchors are active.
    BOOL HitTestAnchor(POINT point, int& nIndex);
    // The first handle rectangle that holds the point.
    BOOL HitTestHandle(POINT point, int& nIndex);

    CObjectViewOwner* GetOwner() const { return m_pOwner; }
    void SetOwner(CObjectViewOwner* pOwner) { m_pOwner = pOwner; }
    const RECT& GetBoundingRect() const { return m_rect; }
    const std::vector<POINT>& GetAnchors() const { return m_anchors; }
    int GetAnchorCount() const { return m_nAnchors; }
    const std::vector<RECT>& GetHandles() const { return m_handles; }
    int GetHandleCount() const { return m_nHandles; }
    UINT GetControlID() const { return m_nControlID; }
    BOOL IsSelected() const { return m_bSelected; }
    BOOL IsDesignMode() const { return m_bDesignMode; }
    BOOL IsBroken() const { return m_bBroken; }
    void SetBroken(BOOL bBroken) { m_bBroken = bBroken; }

    // True when the point lies in the square of side 2 * kAnchorHalf centred on the anchor (its
    // edges included).
    static bool IsInAnchorSquare(POINT anchor, POINT point);
    // Windows' PtInRect: the right and bottom edges are outside.
    static bool IsInRect(const RECT& rect, POINT point);

protected:
    // The owner reference of an object record: stores the owner, or loads it and checks that it
    // is a patch view ("CPatchView"); the owner is a back reference, never claimed.
    void SerializeOwner(CArchive& ar);
    // The owner's window, or nullptr without an owner or a window.
    QWidget* GetPatchWindow() const;

    CObjectViewOwner* m_pOwner = nullptr;
    RECT m_rect{};
    std::vector<POINT> m_anchors;
    int m_nAnchors = 0;
    std::vector<RECT> m_handles;
    int m_nHandles = 0;
    UINT m_nControlID = 0;
    BOOL m_bSelected = FALSE;
    BOOL m_bDesignMode = TRUE;
    BOOL m_bBroken = FALSE;
};

namespace ztr {

// Two's complement addition of patch coordinates, so that a crafted file's extreme rectangle
// wraps as it does on Windows instead of overflowing.
inline LONG AddCoord(LONG a, LONG b) {
    return static_cast<LONG>(static_cast<DWORD>(a) + static_cast<DWORD>(b));
}

inline LONG SubCoord(LONG a, LONG b) {
    return static_cast<LONG>(static_cast<DWORD>(a) - static_cast<DWORD>(b));
}

}  // namespace ztr
