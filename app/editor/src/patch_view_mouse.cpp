// The patch view's mouse and key handling: tool modes, hovering, the drag states and their
// feedback, which is painted over the patch by the window rather than drawn on the screen. The
// left button's press has a file of its own (patch_view_press.cpp).
#include <QtGui/QPainter>

#include <algorithm>

#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/check_box_changer_view.h"
#include "zontara/app/editor/combo_changer_view.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/param_changer_view.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/slider_changer_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr const char* kToolPrompts[] = {
    "Select where to put a new label",
    "Select where to put a new edit ctrl",
    "Select where to put a new horizontal slider ctrl",
    "Select where to put a new vertical slider ctrl",
    "Select where to put a new command ctrl",
    "Select where to put a new ComboBox ctrl",
    "Select where to put a new CheckBox ctrl",
};

int SizeCursorOfAnchor(int nAnchor) {
    switch (nAnchor % 4) {
        case 0:
            return kCursorSizeNWSE;
        case 1:
            return kCursorSizeNS;
        case 2:
            return kCursorSizeNESW;
        default:
            return kCursorSizeWE;
    }
}

bool SamePoint(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

// ---- Helpers ------------------------------------------------------------------------------------

void CPatchView::SetCursor(int nKind) {
    if (m_pHost != nullptr)
        m_pHost->SetCursorMode(nKind);
}

void CPatchView::SetStatus(const std::string& strText) {
    if (m_pHost != nullptr)
        m_pHost->SetStatusText(strText);
}

CObjectView* CPatchView::HitObject(POINT point) const {
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        if ((*it)->HitTest(point))
            return *it;
    }
    return nullptr;
}

CLinkView* CPatchView::GetDrawnLink() const {
    if (m_pDataLink != nullptr)
        return m_pDataLink.get();
    return m_pParamLink.get();
}

void CPatchView::RetrackAtCursor(UINT nFlags) {
    POINT raw{};
    POINT snapped{};
    if (m_pHost != nullptr && m_pHost->GetCursorPoint(raw, snapped))
        TrackMouse(nFlags, snapped, raw);
}

// ---- Modes and cancelling -----------------------------------------------------------------------

void CPatchView::SetMode(int nMode) {
    if (nMode == kToolRun) {
        CancelMouseAction(TRUE);
        SetStatus("");
    } else if (nMode == kToolSelector) {
        SetStatus("");
        if (m_nToolMode != kToolRun)
            CancelMouseAction(TRUE);
    } else if (nMode >= kToolLabel && nMode <= kToolCheckBox) {
        CancelMouseAction(TRUE);
        SetCursor(kCursorCross);
        SetStatus(kToolPrompts[nMode - kToolLabel]);
    }
    m_nToolMode = nMode;
}

void CPatchView::DeleteDrawnLinks() {
    m_pDataLink.reset();
    m_pParamLink.reset();
}

void CPatchView::CancelMouseAction(BOOL bClearSelection) {
    m_bMoveShown = m_bRectShown = m_bLineShown = m_bBendShown = false;
    m_pContext = nullptr;
    m_nPinIndex = -1;
    m_nHitCode = -1;
    m_bChangerPin = FALSE;
    DeleteDrawnLinks();
    if (m_pHost != nullptr) {
        if (m_pHost->HasMouseCapture())
            m_pHost->ReleaseMouseCapture();
        if (m_pHovered == nullptr)
            SetCursor(kCursorArrow);
    }
    if (m_nToolMode != kToolRun) {
        SetStatus("");
        m_nToolMode = kToolSelector;
    }
    m_nDragState = kDragIdle;
    if (bClearSelection)
        ClearSelection();
    if (m_pHost != nullptr)
        m_pHost->RefreshFeedback();
    RetrackAtCursor(0);
}

// ---- Mouse move ---------------------------------------------------------------------------------

void CPatchView::AutoScroll(POINT raw) {
    m_bScrolled = FALSE;
    if (m_pHost == nullptr || !m_pHost->HasMouseCapture())
        return;
    const SIZE client = m_pHost->GetClientSize();
    const RECT visible{m_ptScroll.x, m_ptScroll.y, m_ptScroll.x + client.cx,
                       m_ptScroll.y + client.cy};
    LONG dx = 0;
    LONG dy = 0;
    if (raw.x < visible.left)
        dx = raw.x - visible.left;
    else if (raw.x > visible.right)
        dx = raw.x - visible.right;
    if (raw.y < visible.top)
        dy = raw.y - visible.top;
    else if (raw.y > visible.bottom)
        dy = raw.y - visible.bottom;
    if (dx == 0 && dy == 0)
        return;
    m_pHost->ScrollTo(POINT{m_ptScroll.x + dx, m_ptScroll.y + dy});
    m_bScrolled = TRUE;
}

void CPatchView::TrackHover(UINT nFlags, POINT raw) {
    m_nPinIndex = -1;
    m_bChangerPin = FALSE;
    CObjectView* pHit = HitObject(raw);
    if (pHit == nullptr) {
        if (m_pHovered != nullptr) {
            SetStatus("");
            SetCursor(kCursorArrow);
            if (m_pHost != nullptr)
                m_pHost->SetBalloonText("");
        }
        m_pHovered = nullptr;
        m_nHitCode = -1;
        return;
    }
    int nAnchor = -1;
    const bool bAnchor = pHit->HitTestAnchor(raw, nAnchor) != FALSE;
    const bool bShift = (nFlags & kMouseFlagShift) != 0;
    if (!bAnchor || bShift) {
        m_nHitCode = -1;
        SetStatus(pHit->GetDescription(raw));
        std::string strBalloon;
        int nPin = -1;
        if (auto* pBlock = dynamic_cast<CBlockView*>(pHit)) {
            CBlockView::PinKind kind{};
            int nIndex = -1;
            if (pBlock->HitTestHandle(raw, nPin) && pBlock->ClassifyPin(nPin, kind, nIndex) &&
                kind == CBlockView::kOutputPin) {
                SetCursor(kCursorUpArrow);
                m_nPinIndex = nIndex;
            } else {
                SetCursor(kCursorObject);
            }
            if (CBlockInstance* pInstance = pBlock->GetBlockInstance())
                strBalloon = pInstance->GetLabel();
            std::string strComment = pBlock->GetComment();
            std::erase(strComment, '\r');
            if (!strComment.empty())
                strBalloon += "\r" + strComment;
        } else if (dynamic_cast<CParamChangerView*>(pHit) != nullptr) {
            if (pHit->HitTestHandle(raw, nPin)) {
                SetCursor(kCursorUpArrow);
                m_bChangerPin = TRUE;
            } else {
                SetCursor(kCursorObject);
            }
        } else if (IsLinkView(pHit)) {
            SetCursor(bShift ? kCursorUpArrow : kCursorObject);
        } else {
            SetCursor(kCursorObject);
        }
        if (m_pHost != nullptr)
            m_pHost->SetBalloonText(strBalloon);
    } else {
        m_nHitCode = nAnchor;
        if (!IsLinkView(pHit))
            SetCursor(SizeCursorOfAnchor(nAnchor));
        else if (nAnchor > 0 && nAnchor < pHit->GetAnchorCount() - 1)
            SetCursor(kCursorMove);
    }
    m_pHovered = pHit;
}

void CPatchView::TrackLinkTarget(POINT raw, bool bParamLink) {
    SetCursor(kCursorCross);
    m_bLineShown = true;
    m_nPinIndex = -1;
    CObjectView* pHit = HitObject(raw);
    auto* pBlock = dynamic_cast<CBlockView*>(pHit);
    if (pBlock != nullptr) {
        int nPin = -1;
        CBlockView::PinKind kind{};
        int nIndex = -1;
        if (pBlock->HitTestHandle(raw, nPin) && pBlock->ClassifyPin(nPin, kind, nIndex) &&
            (kind == CBlockView::kParamPin || (!bParamLink && kind == CBlockView::kInputPin))) {
            m_bLinkToParam = kind == CBlockView::kParamPin ? TRUE : FALSE;
            SetCursor(kCursorLinkCheck);
            const BOOL bCan =
                bParamLink ? m_pParamLink->CanConnect(pBlock, nIndex)
                           : m_pDataLink->CanConnect(pBlock, nIndex,
                                                     m_bLinkToParam ? CBlockLinkView::kToParam
                                                                    : CBlockLinkView::kToInput);
            SetCursor(bCan ? kCursorUpArrow : kCursorCross);
            if (bCan)
                m_nPinIndex = nIndex;
        }
    }
    if (pBlock != nullptr || dynamic_cast<CParamChangerView*>(pHit) != nullptr) {
        m_pHovered = pHit;
        if (m_nPinIndex < 0)
            SetCursor(kCursorNo);
    } else {
        m_pHovered = nullptr;
    }
}

void CPatchView::TrackMouse(UINT nFlags, POINT snapped, POINT raw) {
    AutoScroll(raw);
    POINT lastRaw = raw;
    if (m_nToolMode == kToolRun) {
        CObjectView* pHit = HitObject(raw);
        if (pHit != nullptr) {
            SetStatus(pHit->GetDescription(raw));
            SetCursor(dynamic_cast<CBlockView*>(pHit) != nullptr ? kCursorObject : kCursorArrow);
        } else {
            SetStatus("");
            SetCursor(kCursorArrow);
        }
        m_pHovered = pHit;
    } else if (m_nToolMode >= kToolLabel) {
        if (m_nDragState == kDragRectangle)
            m_bRectShown = true;
    } else {
        switch (m_nDragState) {
            case kDragIdle:
                TrackHover(nFlags, raw);
                break;
            case kDragCtrlPressed:
                if (m_pHovered != nullptr && !m_pHovered->IsSelected())
                    SelectObject(m_pHovered, TRUE, TRUE);
                [[fallthrough]];
            case kDragPressed:
                m_nDragState = kDragMoving;
                m_bMoveShown = true;
                break;
            case kDragMoving:
                SetCursor(kCursorMove);
                break;
            case kDragCopying:
                SetCursor(kCursorCopy);
                break;
            case kDragResizing: {
                // An edge's anchor moves only that edge.
                const RECT& rc = m_pHovered->GetBoundingRect();
                switch (m_nHitCode) {
                    case CObjectView::kAnchorTop:
                        lastRaw.x = rc.left;
                        break;
                    case CObjectView::kAnchorBottom:
                        lastRaw.x = rc.right;
                        break;
                    case CObjectView::kAnchorRight:
                        lastRaw.y = rc.bottom;
                        break;
                    case CObjectView::kAnchorLeft:
                        lastRaw.y = rc.top;
                        break;
                    default:
                        break;
                }
                m_bRectShown = true;
                break;
            }
            case kDragBendPoint:
                SetCursor(kCursorMove);
                m_bBendShown = true;
                break;
            case kDragRectangle:
                m_bRectShown = true;
                break;
            case kDragDataLink:
                TrackLinkTarget(raw, false);
                break;
            case kDragParamLink:
                TrackLinkTarget(raw, true);
                break;
            default:
                break;
        }
    }
    m_ptLastSnapped = snapped;
    m_ptLastRaw = lastRaw;
    if (m_nDragState != kDragIdle && m_pHost != nullptr)
        m_pHost->RefreshFeedback();
}

// ---- Buttons ------------------------------------------------------------------------------------

void CPatchView::EndResize() {
    m_bRectShown = false;
    auto* pAction = new CResizeObjectAction(&m_history);
    pAction->Capture(m_pHovered);
    m_history.AddAction(pAction);
    m_pHovered->SetRect(BandRect(), TRUE);
    MarkModified();
    GrowExtent(m_pHovered);
}

void CPatchView::EndBendPoint() {
    m_bBendShown = false;
    auto* pLink = static_cast<CLinkView*>(m_pHovered);
    auto* pAction = new CModifyLinkAction(&m_history);
    pAction->Capture(pLink);
    m_history.AddAction(pAction);
    pLink->SetPoint(m_ptLastSnapped, m_nHitCode);
    MarkModified();
    GrowExtent(pLink);
}

RECT CPatchView::BandRect() const {
    return RECT{std::min(m_ptOrigin.x, m_ptLastRaw.x), std::min(m_ptOrigin.y, m_ptLastRaw.y),
                std::max(m_ptOrigin.x, m_ptLastRaw.x), std::max(m_ptOrigin.y, m_ptLastRaw.y)};
}

void CPatchView::EndBand(UINT nFlags) {
    m_bRectShown = false;
    const RECT band = BandRect();
    for (CObjectView* pObject : std::vector<CObjectView*>(m_objects)) {
        const RECT rc = pObject->GetRect();
        if (rc.left < band.left || rc.top < band.top || rc.right > band.right ||
            rc.bottom > band.bottom) {
            continue;
        }
        const BOOL bSelect = (nFlags & kMouseFlagControl) != 0 ? !pObject->IsSelected() : TRUE;
        SelectObject(pObject, bSelect, TRUE);
    }
    EnsureVisible();
}

void CPatchView::OnLButtonUp(UINT nFlags, POINT snapped) {
    if (!m_bButtonDown)
        return;
    m_bButtonDown = FALSE;
    if (m_pHovered != nullptr)
        m_pHovered->Invalidate();
    if (m_nToolMode >= kToolLabel) {
        if (m_pHost != nullptr)
            m_pHost->ReleaseMouseCapture();
        m_bRectShown = false;
        const int nMode = m_nToolMode;
        const RECT rect{
            std::min(m_ptOrigin.x, m_ptLastSnapped.x), std::min(m_ptOrigin.y, m_ptLastSnapped.y),
            std::max(m_ptOrigin.x, m_ptLastSnapped.x), std::max(m_ptOrigin.y, m_ptLastSnapped.y)};
        m_nDragState = kDragIdle;
        m_nToolMode = kToolSelector;
        SetStatus("");
        InsertControl(nMode, rect);
        if (m_pHost != nullptr)
            m_pHost->RefreshFeedback();
        return;
    }
    if (m_nToolMode != kToolSelector || m_pHost == nullptr || !m_pHost->HasMouseCapture())
        return;
    m_pHost->ReleaseMouseCapture();
    const int nState = m_nDragState;
    m_nDragState = kDragIdle;
    switch (nState) {
        case kDragPressed:
            ClearSelection();
            SelectObject(m_pHovered, TRUE, TRUE);
            break;
        case kDragMoving:
            m_pHost->RestoreCursorMode();
            m_bMoveShown = false;
            MoveSelection(snapped.x, snapped.y, FALSE);
            break;
        case kDragCtrlPressed:
            if (SamePoint(m_ptOrigin, m_ptLastSnapped) && m_pHovered != nullptr)
                SelectObject(m_pHovered, !m_pHovered->IsSelected(), TRUE);
            break;
        case kDragCopying:
            m_pHost->RestoreCursorMode();
            m_bMoveShown = false;
            if (SamePoint(m_ptOrigin, snapped)) {
                CParamChangerView::Beep();
            } else {
                DuplicateSelection(snapped.x, snapped.y);
                RetrackAtCursor(nFlags);
            }
            break;
        case kDragResizing:
            m_pHost->RestoreCursorMode();
            EndResize();
            break;
        case kDragBendPoint:
            m_pHost->RestoreCursorMode();
            EndBendPoint();
            break;
        case kDragRectangle:
            m_pHost->RestoreCursorMode();
            EndBand(nFlags);
            break;
        case kDragDataLink:
        case kDragParamLink:
            // A release away from a pin that takes the link leaves it being drawn.
            m_nDragState = nState;
            if (m_pHost->GetCursorMode() != kCursorNo && m_nPinIndex >= 0)
                FinishDrawnLink();
            break;
        default:
            break;
    }
    m_pHost->RefreshFeedback();
}

void CPatchView::OnLButtonDblClk(UINT /*nFlags*/, POINT raw) {
    if (m_nToolMode != kToolSelector || m_nDragState != kDragIdle)
        return;
    CObjectView* pObject = m_pHovered != nullptr ? m_pHovered : HitObject(raw);
    if (pObject == nullptr || m_pHost == nullptr)
        return;
    m_pContext = pObject;
    UINT nCommand = 0;
    if (dynamic_cast<CBlockView*>(pObject) != nullptr)
        nCommand = kCmdSetParams;
    else if (dynamic_cast<CLabelView*>(pObject) != nullptr ||
             dynamic_cast<CCheckBoxParamChangerView*>(pObject) != nullptr)
        nCommand = kCmdSetText;
    else if (dynamic_cast<CEditParamChangerView*>(pObject) != nullptr ||
             dynamic_cast<CSliderParamChangerView*>(pObject) != nullptr)
        nCommand = kCmdSetBounds;
    else if (dynamic_cast<CCommandParamChangerView*>(pObject) != nullptr)
        nCommand = kCmdSetEvent;
    else if (dynamic_cast<CComboParamChangerView*>(pObject) != nullptr)
        nCommand = kCmdSetItems;
    if (nCommand != 0)
        m_pHost->SendCommand(nCommand);
}

void CPatchView::OnRButtonDown(UINT nFlags, POINT point) {
    if (m_nDragState == kDragAfterMenu) {
        m_nDragState = kDragIdle;
        RetrackAtCursor(nFlags);
    }
    CancelMouseAction(FALSE);
    if (m_pHost != nullptr)
        m_pHost->FocusWindow();
    if (m_pHovered == nullptr)
        m_pHovered = HitObject(point);
    if (m_pHovered != nullptr && !m_pHovered->IsSelected() && !m_bLocked) {
        ClearSelection();
        SelectObject(m_pHovered, TRUE, TRUE);
    }
}

void CPatchView::OnRButtonUp(UINT /*nFlags*/, POINT point, POINT device) {
    if (m_nDragState != kDragIdle || m_pHost == nullptr)
        return;
    m_ptLastSnapped = point;
    m_ptMenu = point;
    if (m_pHovered == nullptr) {
        m_pContext = nullptr;
        m_pHost->ShowBackgroundMenu(device);
        m_nDragState = kDragAfterMenu;
        return;
    }
    SetCursor(kCursorArrow);
    m_pContext = m_pHovered;
    m_pHovered = nullptr;
    if (m_selection.size() == 1 || m_bLocked) {
        if (auto* pLink = dynamic_cast<CLinkView*>(m_pContext)) {
            int nAnchor = -1;
            pLink->SetMenuHitCode(pLink->HitTestAnchor(point, nAnchor) ? nAnchor : -1);
        }
        if (m_pContext->ShowContextMenu(device))
            m_nDragState = kDragAfterMenu;
        else
            m_pHost->RestoreCursorMode();
        return;
    }
    m_pContext = nullptr;
    m_pHost->ShowSelectionMenu(device);
    m_nDragState = kDragAfterMenu;
}

// ---- Keys ---------------------------------------------------------------------------------------

BOOL CPatchView::OnKeyDown(UINT nKey) {
    if (m_bLocked && m_commandEvents.FireKey(nKey))
        return TRUE;
    switch (nKey) {
        case kKeyShift:
            if (m_nDragState == kDragIdle)
                RetrackAtCursor(kMouseFlagShift);
            return TRUE;
        case kKeyControl:
            if (m_nDragState == kDragMoving) {
                m_nDragState = kDragCopying;
                SetCursor(kCursorCopy);
            }
            return TRUE;
        case kKeyLeft:
        case kKeyRight:
        case kKeyUp:
        case kKeyDown: {
            if (m_nToolMode != kToolSelector || m_selection.empty())
                return TRUE;
            const bool bShift = m_pHost != nullptr && m_pHost->IsShiftHeld();
            const CGridRule& grid = ztr::GetGridRule();
            const LONG step = nKey == kKeyLeft || nKey == kKeyRight
                                  ? (bShift ? 1 : grid.nGridWidth)
                                  : (bShift ? 1 : grid.nGridHeight);
            const RECT rc = GetSelectionRect();
            m_ptOrigin = POINT{rc.left, rc.top};
            LONG x = rc.left;
            LONG y = rc.top;
            if (nKey == kKeyLeft)
                x -= step;
            else if (nKey == kKeyRight)
                x += step;
            else if (nKey == kKeyUp)
                y -= step;
            else
                y += step;
            MoveSelection(x, y, FALSE);
            return TRUE;
        }
        case kKeyDelete:
            if (m_nToolMode == kToolRun)
                CParamChangerView::Beep();
            else if (m_nToolMode == kToolSelector)
                DeleteSelection(FALSE);
            else
                CancelMouseAction(TRUE);
            return TRUE;
        default:
            return FALSE;
    }
}

BOOL CPatchView::OnKeyUp(UINT nKey) {
    switch (nKey) {
        case kKeyShift:
            if (m_nDragState == kDragIdle)
                RetrackAtCursor(0);
            return TRUE;
        case kKeyControl:
            if (m_nDragState == kDragCopying) {
                m_nDragState = kDragMoving;
                if (m_pHost != nullptr)
                    m_pHost->RestoreCursorMode();
            }
            return TRUE;
        case kKeyEscape:
            CancelMouseAction(TRUE);
            return TRUE;
        default:
            return FALSE;
    }
}

// ---- Feedback -----------------------------------------------------------------------------------

void CPatchView::DrawFeedback(QPainter& dc) {
    dc.save();
    dc.setBrush(Qt::NoBrush);
    if (CLinkView* pLink = GetDrawnLink()) {
        dc.setPen(QPen(Qt::black, 1));
        const std::vector<POINT> points = pLink->GetPoints();
        for (size_t i = 1; i < points.size(); ++i)
            dc.drawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    }
    if (m_bMoveShown) {
        dc.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        const SIZE offset{m_ptLastSnapped.x - m_ptOrigin.x, m_ptLastSnapped.y - m_ptOrigin.y};
        for (CObjectView* pObject : m_selection)
            pObject->DrawMoveFeedback(dc, offset);
    }
    if (m_bRectShown && !SamePoint(m_ptOrigin, m_ptLastRaw)) {
        const bool bBand = m_nToolMode == kToolSelector && m_nDragState == kDragRectangle;
        dc.setPen(QPen(bBand ? Qt::darkBlue : Qt::darkGray, 1, bBand ? Qt::DotLine : Qt::DashLine));
        const RECT rc = BandRect();
        dc.drawRect(QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1)));
    }
    if (m_bLineShown && (m_nDragState == kDragDataLink || m_nDragState == kDragParamLink)) {
        dc.setPen(QPen(Qt::black, 1, Qt::DashLine));
        dc.drawLine(m_ptOrigin.x, m_ptOrigin.y, m_ptLastSnapped.x, m_ptLastSnapped.y);
    }
    if (m_bBendShown && m_nDragState == kDragBendPoint) {
        dc.setPen(QPen(Qt::black, 1, Qt::DashLine));
        static_cast<CLinkView*>(m_pHovered)
            ->DrawPointFeedback(dc, m_nHitCode, &m_ptLastSnapped, nullptr);
    }
    dc.restore();
}
