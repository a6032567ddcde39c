// The left button's press on the patch: what it starts depends on the tool, on the drag under way
// and, when nothing is under way, on what the press landed on. The hover tracking that runs first
// has already found the object, anchor or pin under the mouse.
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/param_changer_view.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

void CPatchView::OnLButtonDown(UINT nFlags, POINT snapped, POINT raw) {
    m_bButtonDown = TRUE;
    if (m_nToolMode == kToolRun) {
        PressLocked(nFlags, snapped, raw);
        return;
    }
    if (m_nToolMode >= kToolLabel) {
        PressToPlace(nFlags, snapped, raw);
        return;
    }
    if (m_nDragState == kDragAfterMenu)
        ForgetMenu();
    switch (m_nDragState) {
        case kDragIdle:
            PressIdle(nFlags, snapped, raw);
            break;
        case kDragDataLink:
        case kDragParamLink:
            PressDrawingLink(nFlags, snapped, raw);
            break;
        default:
            // Another drag is under way; its release ends it.
            break;
    }
}

// After a context menu, the next press starts afresh.
void CPatchView::ForgetMenu() {
    SetCursor(kCursorArrow);
    m_nDragState = kDragIdle;
}

// In a locked patch a press on a block opens its parameters; anywhere else it cancels.
void CPatchView::PressLocked(UINT nFlags, POINT snapped, POINT raw) {
    if (m_nDragState == kDragAfterMenu)
        ForgetMenu();
    TrackMouse(nFlags, snapped, raw);
    auto* pBlock = dynamic_cast<CBlockView*>(m_pHovered);
    if (pBlock == nullptr) {
        CancelMouseAction(TRUE);
        if (m_pHost != nullptr)
            m_pHost->FocusWindow();
        return;
    }
    m_pContext = pBlock;
    pBlock->ShowParamsDialog();
    ClearSelection();
    m_nDragState = kDragIdle;
    SelectObject(pBlock, TRUE, TRUE);
}

// A placing tool: the press is one corner of the new control's rectangle.
void CPatchView::PressToPlace(UINT nFlags, POINT snapped, POINT raw) {
    CapturePress(nFlags, snapped, raw, raw);
    m_nDragState = kDragRectangle;
}

// A press that may start a drag: the hover catches up with the mouse, the window keeps the mouse
// until the release, and the drag starts at the origin.
void CPatchView::CapturePress(UINT nFlags, POINT snapped, POINT raw, POINT origin) {
    TrackMouse(nFlags, snapped, raw);
    if (m_pHost != nullptr)
        m_pHost->CaptureMouse();
    m_ptOrigin = origin;
    m_ptLastSnapped = origin;
}

// A link drawn by clicks: a press on a pin that takes it ends the link, a press anywhere else adds
// a bend point there, and a press where the link may not go does nothing.
void CPatchView::PressDrawingLink(UINT nFlags, POINT snapped, POINT raw) {
    TrackMouse(nFlags, snapped, raw);
    if (m_pHost != nullptr && m_pHost->GetCursorMode() == kCursorNo)
        return;
    if (m_nPinIndex < 0) {
        GetDrawnLink()->AddAnchor(snapped);
        m_ptOrigin = snapped;
        m_ptLastSnapped = snapped;
    } else {
        FinishDrawnLink();
    }
    if (m_pHost != nullptr)
        m_pHost->RefreshFeedback();
}

void CPatchView::FinishDrawnLink() {
    if (m_nDragState == kDragDataLink)
        FinishDataLink();
    else
        FinishParamLink();
    m_bLineShown = false;
    m_nDragState = kDragIdle;
}

void CPatchView::PressIdle(UINT nFlags, POINT snapped, POINT raw) {
    CapturePress(nFlags, snapped, raw, snapped);
    const bool bCtrl = (nFlags & kMouseFlagControl) != 0;
    switch (ClassifyPress((nFlags & kMouseFlagShift) != 0)) {
        case PressHit::kResizeAnchor:
            StartResize();
            break;
        case PressHit::kBendPoint:
            m_nDragState = kDragBendPoint;
            break;
        case PressHit::kLinkEnd:
            break;
        case PressHit::kOutputPin:
            StartDataLink();
            break;
        case PressHit::kChangerPin:
            StartParamLink();
            break;
        case PressHit::kNothing:
            StartBand(raw, bCtrl);
            break;
        case PressHit::kLinkBranch:
            StartBranch(snapped);
            break;
        case PressHit::kObject:
            PressObject(bCtrl);
            break;
    }
}

// SHIFT turns an anchor into the object's body, so that a link can branch from any point of it.
CPatchView::PressHit CPatchView::ClassifyPress(bool bShift) const {
    if (m_nHitCode >= 0 && m_pHovered != nullptr && !bShift) {
        if (!IsLinkView(m_pHovered))
            return PressHit::kResizeAnchor;
        const bool bInner = m_nHitCode > 0 && m_nHitCode < m_pHovered->GetAnchorCount() - 1;
        return bInner ? PressHit::kBendPoint : PressHit::kLinkEnd;
    }
    if (m_nPinIndex >= 0 && dynamic_cast<CBlockView*>(m_pHovered) != nullptr)
        return PressHit::kOutputPin;
    if (m_bChangerPin)
        return PressHit::kChangerPin;
    if (m_pHovered == nullptr)
        return PressHit::kNothing;
    if (bShift && IsLinkView(m_pHovered))
        return PressHit::kLinkBranch;
    return PressHit::kObject;
}

// The corner opposite the pressed anchor stays where it is (the drag origin); the pressed one
// follows the mouse, starting where it is so that a press released at once changes nothing.
void CPatchView::StartResize() {
    const RECT& rc = m_pHovered->GetBoundingRect();
    POINT fixed{rc.right, rc.bottom};
    POINT moving{rc.left, rc.top};
    switch (m_nHitCode) {
        case CObjectView::kAnchorTopRight:
            fixed = POINT{rc.left, rc.bottom};
            moving = POINT{rc.right, rc.top};
            break;
        case CObjectView::kAnchorRight:
        case CObjectView::kAnchorBottomRight:
        case CObjectView::kAnchorBottom:
            fixed = POINT{rc.left, rc.top};
            moving = POINT{rc.right, rc.bottom};
            break;
        case CObjectView::kAnchorBottomLeft:
            fixed = POINT{rc.right, rc.top};
            moving = POINT{rc.left, rc.bottom};
            break;
        default:
            // The top-left, top and left anchors move the top-left corner.
            break;
    }
    m_ptOrigin = fixed;
    m_ptLastRaw = moving;
    m_nDragState = kDragResizing;
}

void CPatchView::StartDataLink() {
    m_pDataLink = ztr::MakeUnplacedLink<CBlockLinkView>(this);
    BeginDrawingLink(m_pDataLink->StartAtOutput(static_cast<CBlockView*>(m_pHovered), m_nPinIndex),
                     kDragDataLink);
}

void CPatchView::StartParamLink() {
    m_pParamLink = ztr::MakeUnplacedLink<CParamLinkView>(this);
    BeginDrawingLink(m_pParamLink->StartAtChanger(dynamic_cast<CParamChangerView*>(m_pHovered)),
                     kDragParamLink);
}

void CPatchView::StartBranch(POINT snapped) {
    if (auto* pData = dynamic_cast<CBlockLinkView*>(m_pHovered)) {
        m_pDataLink = ztr::MakeUnplacedLink<CBlockLinkView>(this);
        BeginDrawingLink(m_pDataLink->BranchFrom(pData, snapped), kDragDataLink);
    } else if (auto* pParam = dynamic_cast<CParamLinkView*>(m_pHovered)) {
        m_pParamLink = ztr::MakeUnplacedLink<CParamLinkView>(this);
        BeginDrawingLink(m_pParamLink->BranchFrom(pParam, snapped), kDragParamLink);
    }
}

// The rubber line of the new link starts at its first point.
void CPatchView::BeginDrawingLink(POINT first, int nState) {
    m_ptOrigin = first;
    m_ptLastSnapped = first;
    ClearSelection();
    m_nPinIndex = -1;
    m_nDragState = nState;
}

// A rubber band from the press; with CTRL it toggles what it encloses in the selection kept.
void CPatchView::StartBand(POINT raw, bool bCtrl) {
    m_nDragState = kDragRectangle;
    m_ptOrigin = raw;
    m_ptLastRaw = raw;
    if (!bCtrl)
        ClearSelection();
    SetCursor(kCursorCross);
}

// Without CTRL an object not yet selected becomes the only one selected; with CTRL the selection
// waits for the mouse, since moving adds the object and a release where it began toggles it.
void CPatchView::PressObject(bool bCtrl) {
    if (!m_pHovered->IsSelected() && !bCtrl) {
        ClearSelection();
        SelectObject(m_pHovered, TRUE, TRUE);
    }
    m_nDragState = bCtrl ? kDragCtrlPressed : kDragPressed;
}
