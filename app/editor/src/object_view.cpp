#include "zontara/app/editor/object_view.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "platform/archive.h"
#include "zontara/app/editor/gdi_paint.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

IMPLEMENT_SERIAL(CObjectView, CObject, 2)

namespace {

// Truncates towards zero, as the integer division of 32-bit coordinates does, without overflow.
LONG Middle(LONG a, LONG b) {
    return static_cast<LONG>((static_cast<LONGLONG>(a) + b) / 2);
}

RECT OffsetRect(const RECT& rc, SIZE offset) {
    return RECT{ztr::AddCoord(rc.left, offset.cx), ztr::AddCoord(rc.top, offset.cy),
                ztr::AddCoord(rc.right, offset.cx), ztr::AddCoord(rc.bottom, offset.cy)};
}

}  // namespace

CObjectView::CObjectView() = default;

CObjectView::CObjectView(CObjectViewOwner* pOwner) : m_pOwner(pOwner) {}

CObjectView::~CObjectView() = default;

bool CObjectView::IsInAnchorSquare(POINT anchor, POINT point) {
    const LONGLONG dx = static_cast<LONGLONG>(point.x) - anchor.x;
    const LONGLONG dy = static_cast<LONGLONG>(point.y) - anchor.y;
    return std::llabs(dx) <= kAnchorHalf && std::llabs(dy) <= kAnchorHalf;
}

bool CObjectView::IsInRect(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

void CObjectView::Detach() {
    m_rect = RECT{};
    m_nAnchors = 0;
    m_nHandles = 0;
    m_nControlID = 0;
    m_bSelected = FALSE;
    m_bDesignMode = TRUE;
}

CPatchEditRecord* CObjectView::CreateEditRecord() {
    return nullptr;
}

void CObjectView::CreateControl(QWidget* /*pParent*/) {}

RECT CObjectView::GetRect() {
    return m_rect;
}

void CObjectView::SetRect(const RECT& rect, BOOL bRepaint) {
    if (bRepaint) {
        Invalidate();
    }
    m_rect = rect;
    const LONG midX = Middle(rect.left, rect.right);
    const LONG midY = Middle(rect.top, rect.bottom);
    m_anchors = {{rect.left, rect.top},    {midX, rect.top},          {rect.right, rect.top},
                 {rect.right, midY},       {rect.right, rect.bottom}, {midX, rect.bottom},
                 {rect.left, rect.bottom}, {rect.left, midY}};
    m_nAnchors = kRectAnchorCount;
    if (bRepaint) {
        Invalidate();
    }
}

BOOL CObjectView::HitTest(POINT point) {
    if (m_nAnchors != 0 && m_bSelected && HandlesActive()) {
        const size_t count = std::min(m_anchors.size(), static_cast<size_t>(m_nAnchors));
        for (size_t i = 0; i < count; ++i) {
            if (IsInAnchorSquare(m_anchors[i], point)) {
                return TRUE;
            }
        }
    }
    return IsInRect(m_rect, point) ? TRUE : FALSE;
}

BOOL CObjectView::HandlesActive() {
    return m_bSelected;
}

std::string CObjectView::GetDescription(POINT /*point*/) {
    return "No info";
}

BOOL CObjectView::ShowContextMenu(POINT /*point*/) {
    return FALSE;
}

QWidget* CObjectView::GetPatchWindow() const {
    return m_pOwner != nullptr ? m_pOwner->GetPatchWindow() : nullptr;
}

void CObjectView::LPtoDPRect(RECT& rect) {
    if (GetPatchWindow() == nullptr) {
        return;
    }
    const POINT topLeft = m_pOwner->LogicalToDevice(POINT{rect.left, rect.top});
    const POINT bottomRight = m_pOwner->LogicalToDevice(POINT{rect.right, rect.bottom});
    rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void CObjectView::LPtoDPPoint(POINT& point) {
    if (GetPatchWindow() == nullptr) {
        return;
    }
    point = m_pOwner->LogicalToDevice(point);
}

void CObjectView::SetSelected(BOOL bSelected, BOOL bRepaint) {
    if (m_bSelected != bSelected) {
        m_bSelected = bSelected;
    }
    if (bRepaint) {
        Invalidate();
    }
}

void CObjectView::SetDesignMode(BOOL bDesignMode, BOOL bRepaint) {
    if (m_bDesignMode != bDesignMode) {
        m_bDesignMode = bDesignMode;
    }
    if (bRepaint) {
        Invalidate();
    }
}

void CObjectView::OnLockChanged(BOOL /*bLocked*/) {}

void CObjectView::MoveTo(POINT point) {
    const SIZE offset{ztr::SubCoord(point.x, m_rect.left), ztr::SubCoord(point.y, m_rect.top)};
    MoveBy(offset, FALSE);
}

void CObjectView::MoveBy(SIZE offset, BOOL /*bKeepLinks*/) {
    Invalidate();
    m_rect = OffsetRect(m_rect, offset);
    const size_t anchors = std::min(m_anchors.size(), static_cast<size_t>(std::max(m_nAnchors, 0)));
    for (size_t i = 0; i < anchors; ++i) {
        m_anchors[i].x = ztr::AddCoord(m_anchors[i].x, offset.cx);
        m_anchors[i].y = ztr::AddCoord(m_anchors[i].y, offset.cy);
    }
    const size_t handles = std::min(m_handles.size(), static_cast<size_t>(std::max(m_nHandles, 0)));
    for (size_t i = 0; i < handles; ++i) {
        m_handles[i] = OffsetRect(m_handles[i], offset);
    }
    Invalidate();
}

void CObjectView::DrawMoveFeedback(QPainter& dc, SIZE offset) {
    ztr::DrawGdiRectangle(dc, OffsetRect(m_rect, offset));
}

void CObjectView::Draw(QPainter& /*dc*/) {}

void CObjectView::DrawHandles(QPainter& dc) {
    const QColor color = dc.pen().color();
    const size_t handles = std::min(m_handles.size(), static_cast<size_t>(std::max(m_nHandles, 0)));
    for (size_t i = 0; i < handles; ++i) {
        dc.fillRect(ztr::ToQRect(m_handles[i]), color);
    }
}

void CObjectView::DrawAnchors(QPainter& dc) {
    const size_t anchors = std::min(m_anchors.size(), static_cast<size_t>(std::max(m_nAnchors, 0)));
    if (anchors == 0) {
        return;
    }
    // Black under NOT-XOR inverts what lies below, so the squares show on any background.
    const QPainter::CompositionMode oldMode = dc.compositionMode();
    dc.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    for (size_t i = 0; i < anchors; ++i) {
        const POINT& a = m_anchors[i];
        dc.fillRect(QRect(a.x - kAnchorHalf, a.y - kAnchorHalf, 2 * kAnchorHalf, 2 * kAnchorHalf),
                    Qt::black);
    }
    dc.setCompositionMode(oldMode);
}

void CObjectView::DrawScaled(QPainter& dc) {
    const COLORREF menuColor = m_pOwner != nullptr ? m_pOwner->GetMenuColor() : RGB(240, 240, 240);
    dc.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    dc.setBrush(ztr::ToQColor(menuColor));
    ztr::DrawGdiRectangle(dc, m_rect);
}

void CObjectView::DrawHandlesScaled(QPainter& dc) {
    DrawHandles(dc);
}

void CObjectView::DrawAnchorsScaled(QPainter& dc) {
    DrawAnchors(dc);
}

void CObjectView::Invalidate() {
    QWidget* const pWindow = GetPatchWindow();
    if (pWindow == nullptr) {
        return;
    }
    RECT area = m_rect;
    if (m_nAnchors != 0) {
        area =
            RECT{ztr::AddCoord(area.left, -kAnchorHalf), ztr::AddCoord(area.top, -kAnchorHalf),
                 ztr::AddCoord(area.right, kAnchorHalf), ztr::AddCoord(area.bottom, kAnchorHalf)};
    }
    LPtoDPRect(area);
    pWindow->update(ztr::ToQRect(area));
}

void CObjectView::AddAnchor(POINT point) {
    m_anchors.push_back(point);
    ++m_nAnchors;
}

void CObjectView::InsertAnchor(int nIndex, POINT point) {
    const size_t at = std::min(static_cast<size_t>(std::max(nIndex, 0)), m_anchors.size());
    m_anchors.insert(m_anchors.begin() + static_cast<std::ptrdiff_t>(at), point);
    ++m_nAnchors;
}

void CObjectView::RemoveAnchor(int nIndex) {
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_anchors.size()) {
        return;
    }
    m_anchors.erase(m_anchors.begin() + nIndex);
    --m_nAnchors;
}

BOOL CObjectView::HitTestAnchor(POINT point, int& nIndex) {
    if (!HandlesActive() || m_nAnchors < 1) {
        return FALSE;
    }
    const size_t anchors = std::min(m_anchors.size(), static_cast<size_t>(m_nAnchors));
    for (size_t i = 0; i < anchors; ++i) {
        if (IsInAnchorSquare(m_anchors[i], point)) {
            nIndex = static_cast<int>(i);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CObjectView::HitTestHandle(POINT point, int& nIndex) {
    const size_t handles = std::min(m_handles.size(), static_cast<size_t>(std::max(m_nHandles, 0)));
    for (size_t i = 0; i < handles; ++i) {
        if (IsInRect(m_handles[i], point)) {
            nIndex = static_cast<int>(i);
            return TRUE;
        }
    }
    return FALSE;
}

void CObjectView::SerializeOwner(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteObject(dynamic_cast<const CObject*>(m_pOwner));
        return;
    }
    CObject* const pObject = ar.ReadObject(CRuntimeClass::FromName("CPatchView"));
    auto* const pOwner = dynamic_cast<CObjectViewOwner*>(pObject);
    if (pObject != nullptr && pOwner == nullptr) {
        throw CArchiveException(CArchiveException::badClass,
                                "The owner of a patch object is not a patch view.");
    }
    m_pOwner = pOwner;
}
