// Drawing, feedback and the context menu of the link base.
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include "platform/window_message.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/link_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr UINT kCommandMessage = 0x0111;  // WM_COMMAND

POINT Offset(POINT pt, SIZE offset) {
    return POINT{ztr::AddCoord(pt.x, offset.cx), ztr::AddCoord(pt.y, offset.cy)};
}

void DrawSegment(QPainter& dc, POINT from, POINT to) {
    dc.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
}

}  // namespace

void CLinkView::DrawPolyline(QPainter& dc, const std::vector<POINT>& points) const {
    QPolygon polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const POINT& pt : points) {
        polygon.append(QPoint(pt.x, pt.y));
    }
    dc.drawPolyline(polygon);
}

void CLinkView::Draw(QPainter& dc) {
    const int n = PointCount();
    DrawPolyline(dc, std::vector<POINT>(m_anchors.begin(), m_anchors.begin() + n));
    if (!m_bSelected || (m_pOwner != nullptr && m_pOwner->IsPatchLocked())) {
        return;
    }
    // The ends sit on pins and are not moved by hand: only the bend points are marked.
    const QPainter::CompositionMode oldMode = dc.compositionMode();
    dc.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    for (int i = 1; i + 1 < n; ++i) {
        const POINT& a = m_anchors[static_cast<size_t>(i)];
        dc.fillRect(QRect(a.x - kAnchorHalf, a.y - kAnchorHalf, 2 * kAnchorHalf, 2 * kAnchorHalf),
                    Qt::black);
    }
    dc.setCompositionMode(oldMode);
}

void CLinkView::DrawScaled(QPainter& dc) {
    if (m_pOwner != nullptr && m_pOwner->IsPatchProtected()) {
        return;
    }
    dc.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    const int n = PointCount();
    DrawPolyline(dc, std::vector<POINT>(m_anchors.begin(), m_anchors.begin() + n));
}

void CLinkView::DrawMoveFeedback(QPainter& dc, SIZE offset) {
    const int n = PointCount();
    std::vector<POINT> points(m_anchors.begin(), m_anchors.begin() + n);
    const CObjectView* pSource = GetSourceObject();
    for (int i = 0; i < n; ++i) {
        const bool bFirst = i == 0;
        const bool bLast = i == n - 1;
        bool bMoves = !bFirst && !bLast;
        if (bFirst && pSource != nullptr && pSource->IsSelected()) {
            bMoves = true;
        }
        if (bLast && m_pDestination != nullptr && m_pDestination->IsSelected()) {
            bMoves = true;
        }
        if (bMoves) {
            points[static_cast<size_t>(i)] = Offset(points[static_cast<size_t>(i)], offset);
        }
    }
    DrawPolyline(dc, points);
}

void CLinkView::DrawPointFeedback(QPainter& dc, int nIndex, const POINT* pNewPoint,
                                  const POINT* pOldPoint) {
    const int n = PointCount();
    for (const POINT* pPoint : {pNewPoint, pOldPoint}) {
        if (pPoint == nullptr) {
            continue;
        }
        if (nIndex - 1 >= 0 && nIndex - 1 < n) {
            DrawSegment(dc, m_anchors[static_cast<size_t>(nIndex - 1)], *pPoint);
        }
        if (nIndex + 1 >= 0 && nIndex + 1 < n) {
            DrawSegment(dc, *pPoint, m_anchors[static_cast<size_t>(nIndex + 1)]);
        }
    }
}

BOOL CLinkView::ShowContextMenu(POINT point) {
    if (m_pOwner == nullptr || m_pOwner->IsPatchLocked()) {
        return FALSE;
    }
    const int n = PointCount();
    if (m_nMenuHitCode == 0 || m_nMenuHitCode == n - 1) {
        return FALSE;
    }
    QWidget* const pWindow = GetPatchWindow();
    if (pWindow == nullptr) {
        return FALSE;
    }
    // The menu stays open without holding up the caller; the chosen command goes to the window
    // as menu commands do.
    auto* const pMenu = new QMenu(pWindow);
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    pMenu->setTitle(QStringLiteral("Link"));
    pMenu->addSection(QStringLiteral("Link"));
    const auto add = [pMenu](const char* pszText, UINT nCommand) {
        QAction* pAction = pMenu->addAction(QString::fromUtf8(pszText).replace('&', QString()));
        pAction->setData(nCommand);
    };
    if (m_nMenuHitCode == -1) {
        add("&Add Pin", kCommandAddPin);
    } else {
        add("&Remove Pin", kCommandRemovePin);
    }
    pMenu->addSeparator();
    add("Cu&t", kCommandCut);
    add("&Copy", kCommandCopy);
    add("&Delete", kCommandDelete);
    pMenu->addSeparator();
    add("Select &All", kCommandSelectAll);
    QObject::connect(pMenu, &QMenu::triggered, pWindow, [pWindow](QAction* pChosen) {
        PostMessage(static_cast<HWND>(pWindow), kCommandMessage, pChosen->data().toUInt(), 0);
    });
    pMenu->popup(pWindow->mapToGlobal(QPoint(point.x, point.y)));
    return TRUE;
}
