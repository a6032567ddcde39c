// How the combo changer looks: while the patch is unlocked the area of the opened list is outlined
// (so that the user sees how far the list reaches); the closed box shows the selected label, or
// the design text, with the drop-down button at its right.
#include <QPainter>

#include "platform/qt/ansi_string.h"
#include "zontara/app/editor/changer_text_metrics.h"
#include "zontara/app/editor/combo_changer_view.h"
#include "zontara/app/editor/gdi_paint.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

// The patch view's rubber-band pen: dotted, grey (120, 120, 120).
const QColor kOutlineColor(120, 120, 120);
const QColor kDisabledText(160, 160, 160);
const QColor kFrameColor(122, 122, 122);
const QColor kButtonFace(240, 240, 240);

}  // namespace

void CComboParamChangerView::Draw(QPainter& dc) {
    CParamChangerView::Draw(dc);
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    if (!IsPatchLocked()) {
        dc.save();
        dc.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        dc.setPen(QPen(kOutlineColor, 1, Qt::DotLine));
        dc.setBrush(ztr::ToQColor(m_pOwner != nullptr ? m_pOwner->GetMenuColor() : 0x00F0F0F0));
        ztr::DrawGdiRectangle(dc, m_rect);
        dc.restore();
    }
    const QRect box = ztr::ToQRect(m_rcClosed);
    if (!box.isEmpty()) {
        dc.fillRect(box, m_bListEnabled ? QColor(255, 255, 255) : kButtonFace);
        dc.setPen(kFrameColor);
        dc.setBrush(Qt::NoBrush);
        dc.drawRect(box.adjusted(0, 0, -1, -1));
        // The drop-down button: a square at the right with a downward arrow.
        const int side = std::min(box.height(), box.width());
        const QRect button(box.right() - side + 1, box.top(), side, box.height());
        dc.fillRect(button.adjusted(1, 1, -1, -1), kButtonFace);
        const QPoint centre = button.center();
        const int arrow = std::max(2, side / 6);
        const QPoint arrowPoints[3] = {QPoint(centre.x() - arrow, centre.y() - arrow / 2),
                                       QPoint(centre.x() + arrow, centre.y() - arrow / 2),
                                       QPoint(centre.x(), centre.y() + arrow / 2 + 1)};
        dc.setPen(Qt::NoPen);
        dc.setBrush(m_bListEnabled ? QColor(0, 0, 0) : kDisabledText);
        dc.drawPolygon(arrowPoints, 3);
        std::string text = m_strControlText;
        if (m_nSelection >= 0 && static_cast<size_t>(m_nSelection) < m_shown.size()) {
            const CComboItem* pItem = m_items.GetAt(m_shown[static_cast<size_t>(m_nSelection)]);
            text = pItem != nullptr ? pItem->GetLabel() : std::string();
        }
        dc.setFont(ztr::ChangerQFont(m_font));
        dc.setPen(m_bListEnabled ? ztr::ToQColor(m_textColor) : kDisabledText);
        dc.drawText(QRect(box.left() + 3, box.top(), box.width() - side - 3, box.height()),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    ztr::AnsiToQString(text));
    }
    dc.restore();
}

void CComboParamChangerView::DrawScaled(QPainter& dc) {
    ztr::DrawGdiRectangle(dc, m_rcClosed);
    DrawPin(dc);
}
