#include "media/click_view/click_display_wnd.h"

#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <utility>

namespace ztr::clickview {

namespace {

// Windows' rectangles leave out their right and bottom edges; Qt's outline covers both corners.
void DrawInverted(QPainter* painter, const RECT& rect) {
    painter->drawRect(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
}

}  // namespace

CClickDisplayWnd::CClickDisplayWnd(IClickDisplayOwner* owner, std::string className,
                                   std::string iconPath)
    : CImageClickWnd(owner, std::move(className), std::move(iconPath)) {}

void CClickDisplayWnd::PaintOverlay(QPainter* painter) {
    const std::optional<RECT> stored = m_selection.StoredInClient();
    if (!stored) {
        return;
    }
    const std::optional<RECT> band = m_selection.BandInClient();
    painter->save();
    painter->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter->setPen(QPen(QColor(120, 120, 120), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    DrawInverted(painter, *stored);
    if (band) {
        DrawInverted(painter, *band);
    }
    painter->restore();
}

void CClickDisplayWnd::GeometryChanged() {
    m_selection.SetGeometry(SourceSize(), ClientSize());
}

void CClickDisplayWnd::OnWndMouseMove(UINT /*nFlags*/, int x, int y) {
    Apply(m_selection.Move({x, y}));
}

void CClickDisplayWnd::OnWndLButtonDown(UINT /*nFlags*/, int x, int y) {
    Apply(m_selection.Press({x, y}));
}

void CClickDisplayWnd::OnWndLButtonUp(UINT /*nFlags*/, int x, int y) {
    Apply(m_selection.Release({x, y}));
}

void CClickDisplayWnd::Apply(const ClickFeedback& feedback) {
    if (feedback.cursor == ClickFeedback::Cursor::SizeAll) {
        SetWindowCursor(QCursor(Qt::SizeAllCursor));
    } else if (feedback.cursor == ClickFeedback::Cursor::Arrow) {
        SetWindowCursor(QCursor(Qt::ArrowCursor));
    }
    if (feedback.repaint) {
        Invalidate();
    }
    if (feedback.changed) {
        Owner()->PrivateDataChanged();
    }
}

}  // namespace ztr::clickview
