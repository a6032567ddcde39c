#include "zontara/app/editor/link_view.h"

#include <algorithm>

#include "platform/archive.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/link_lists.h"
#include "zontara/app/editor/unplaced_link.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

IMPLEMENT_SERIAL(CLinkView, CObjectView, 2)

namespace {

constexpr DWORD kLinkRecordVersion = 1;

POINT Offset(POINT pt, SIZE offset) {
    return POINT{ztr::AddCoord(pt.x, offset.cx), ztr::AddCoord(pt.y, offset.cy)};
}

}  // namespace

CLinkView::CLinkView() = default;

CLinkView::CLinkView(CObjectViewOwner* pOwner) : CObjectView(pOwner) {}

CLinkView::~CLinkView() = default;

void CLinkView::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kLinkRecordVersion;
        SerializeOwner(ar);
        SerializeDestination(ar);
        ar << static_cast<DWORD>(m_nDestIndex);
        m_anchors.resize(static_cast<size_t>(PointCount()));
        ztr::SerializePointArray(ar, m_anchors);
    } else {
        DWORD dwVersion = 0;
        ar >> dwVersion;  // not tested: every writer wrote 1
        SerializeOwner(ar);
        SerializeDestination(ar);
        DWORD dwIndex = 0;
        ar >> dwIndex;
        m_nDestIndex = static_cast<int>(dwIndex);
        ztr::SerializePointArray(ar, m_anchors);
        m_nAnchors = static_cast<int>(m_anchors.size());
        GetRect();
    }
}

void CLinkView::SerializeDestination(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_pDestination);
    } else {
        // A back reference: the patch view owns the block.
        ar >> m_pDestination;
    }
}

void CLinkView::Detach() {
    LeaveDestination();
    ClearLink();
}

void CLinkView::ClearLink() {
    m_anchors.clear();
    m_pDestination = nullptr;
    m_nDestIndex = -1;
    m_segments.clear();
    CObjectView::Detach();
}

void CLinkView::LeaveDestination() {
    if (m_pDestination != nullptr) {
        ztr::LeaveInputLinks(m_pDestination, this);
    }
}

int CLinkView::PointCount() const {
    return std::max(0, std::min(m_nAnchors, static_cast<int>(m_anchors.size())));
}

RECT CLinkView::GetRect() {
    const int n = PointCount();
    m_rect = ztr::ComputeLinkBounds(m_anchors.data(), n);
    ztr::BuildLinkSegments(m_anchors.data(), n, m_segments);
    return m_rect;
}

BOOL CLinkView::HitTest(POINT point) {
    int nAnchor = -1;
    if (m_bSelected && HitTestAnchor(point, nAnchor)) {
        return TRUE;
    }
    if (!IsInRect(m_rect, point)) {
        return FALSE;
    }
    for (size_t i = 0; i < m_segments.size(); ++i) {
        if (ztr::IsNearSegment(m_anchors[i], m_anchors[i + 1], m_segments[i], point)) {
            return TRUE;
        }
    }
    return FALSE;
}

void CLinkView::HitTestSegment(POINT& foot, POINT point, int& nIndex) {
    int nAnchor = -1;
    if (m_bSelected && HitTestAnchor(point, nAnchor)) {
        nIndex = nAnchor - 1;
        foot = m_anchors[static_cast<size_t>(nAnchor)];
        return;
    }
    if (IsInRect(m_rect, point)) {
        for (size_t i = 0; i < m_segments.size(); ++i) {
            if (ztr::IsNearSegment(m_anchors[i], m_anchors[i + 1], m_segments[i], point)) {
                nIndex = static_cast<int>(i);
                foot = ztr::FootOnSegment(m_segments[i], point);
                return;
            }
        }
    }
    nIndex = 0;
    foot = PointCount() == 0 ? POINT{0, 0} : m_anchors[0];
}

void CLinkView::AdjustFirstSegment(SIZE offset) {
    Invalidate();
    if (PointCount() > 2) {
        if (m_anchors[0].x == m_anchors[1].x) {
            m_anchors[1].x = ztr::AddCoord(m_anchors[1].x, offset.cx);
        }
        if (m_anchors[0].y == m_anchors[1].y) {
            m_anchors[1].y = ztr::AddCoord(m_anchors[1].y, offset.cy);
        }
    }
    if (PointCount() > 0) {
        m_anchors[0] = Offset(m_anchors[0], offset);
    }
    GetRect();
    Invalidate();
}

void CLinkView::AdjustLastSegment(SIZE offset) {
    Invalidate();
    const size_t n = static_cast<size_t>(PointCount());
    if (n > 2) {
        if (m_anchors[n - 1].x == m_anchors[n - 2].x) {
            m_anchors[n - 2].x = ztr::AddCoord(m_anchors[n - 2].x, offset.cx);
        }
        if (m_anchors[n - 1].y == m_anchors[n - 2].y) {
            m_anchors[n - 2].y = ztr::AddCoord(m_anchors[n - 2].y, offset.cy);
        }
    }
    if (n > 0) {
        m_anchors[n - 1] = Offset(m_anchors[n - 1], offset);
    }
    GetRect();
    Invalidate();
}

void CLinkView::SetPoint(POINT point, int nIndex) {
    if (nIndex < 0 || nIndex >= PointCount()) {
        return;
    }
    Invalidate();
    m_anchors[static_cast<size_t>(nIndex)] = point;
    GetRect();
    Invalidate();
}

std::vector<POINT> CLinkView::GetPoints() const {
    return std::vector<POINT>(m_anchors.begin(), m_anchors.begin() + PointCount());
}

void CLinkView::SetPoints(const std::vector<POINT>& points) {
    m_anchors = points;
    m_nAnchors = static_cast<int>(points.size());
    GetRect();
}

CPatchData* CLinkView::FindPatchData() const {
    const auto* pView = dynamic_cast<const CEnginePatchView*>(m_pOwner);
    if (pView == nullptr && m_pDestination != nullptr) {
        pView = m_pDestination->GetPatchView();
    }
    return pView != nullptr ? pView->GetPatchData() : nullptr;
}

CObjectView* CLinkView::GetSourceObject() const {
    return nullptr;
}

void CLinkView::MoveBy(SIZE offset, BOOL bKeepLinks) {
    const int n = PointCount();
    int nFirst = 0;
    int nLast = n - 1;
    if (!bKeepLinks) {
        const CObjectView* pSource = GetSourceObject();
        if (pSource == nullptr || !pSource->IsSelected()) {
            nFirst = 1;
        }
        if (m_pDestination == nullptr || !m_pDestination->IsSelected()) {
            nLast = n - 2;
        }
    }
    Invalidate();
    m_rect = RECT{ztr::AddCoord(m_rect.left, offset.cx), ztr::AddCoord(m_rect.top, offset.cy),
                  ztr::AddCoord(m_rect.right, offset.cx), ztr::AddCoord(m_rect.bottom, offset.cy)};
    for (int i = nFirst; i <= nLast; ++i) {
        m_anchors[static_cast<size_t>(i)] = Offset(m_anchors[static_cast<size_t>(i)], offset);
    }
    GetRect();
    Invalidate();
}

BOOL CLinkView::EndsAtParam() {
    return TRUE;
}

BOOL CLinkView::IsMainLink() {
    return FALSE;
}

BOOL CLinkView::IsCompatible() {
    return FALSE;
}

POINT CLinkView::ComputeEndPoints() {
    return POINT{0, 0};
}

void CLinkView::DetachSource() {}

POINT CLinkView::FollowUpTo(CLinkView* pOther, POINT point) {
    POINT foot{};
    int nSegment = 0;
    pOther->HitTestSegment(foot, point, nSegment);
    const int nCopy = std::min(std::max(nSegment, 0) + 1, pOther->GetAnchorCount());
    m_anchors.assign(pOther->GetAnchors().begin(), pOther->GetAnchors().begin() + nCopy);
    m_nAnchors = nCopy;
    const POINT pt = ztr::SnapToGrid(foot);
    AddAnchor(pt);
    return pt;
}

bool IsLinkView(const CObjectView* pObject) {
    return dynamic_cast<const CLinkView*>(pObject) != nullptr;
}

void ztr::UnplacedLinkDelete::operator()(CLinkView* pLink) const {
    pLink->DetachSource();
    delete pLink;
}

void CLinkView::DetachDestination() {}
