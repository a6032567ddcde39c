// How the command changer looks: a push button in the mouse mode, a coloured box with the event
// text in the others. The button is drawn here as it looks, so that a patch shown without live
// controls (hidden, printed, in the navigator) looks the same.
#include <QFontMetrics>
#include <QPainter>

#include "platform/qt/ansi_string.h"
#include "zontara/app/editor/changer_text_metrics.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/editor/gdi_paint.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

// The caption of a disabled button.
const QColor kDisabledText(160, 160, 160);

}  // namespace

void CCommandParamChangerView::Draw(QPainter& dc) {
    CParamChangerView::Draw(dc);
    if (m_bButton) {
        DrawButton(dc);
    } else {
        DrawTextBox(dc);
    }
}

void CCommandParamChangerView::DrawScaled(QPainter& dc) {
    dc.setBackgroundMode(Qt::TransparentMode);
    DrawTextBox(dc);
    DrawPin(dc);
}

void CCommandParamChangerView::DrawTextBox(QPainter& dc) {
    dc.save();
    dc.setBrush(ztr::ToQColor(m_bkColor));
    ztr::DrawGdiRectangle(dc, m_rcControl);
    dc.setFont(ztr::ChangerQFont(m_font));
    dc.setPen(ztr::ToQColor(m_textColor));
    dc.setBackgroundMode(Qt::TransparentMode);
    // The text position is the top-left corner of the text.
    dc.drawText(QPoint(m_ptText.x, m_ptText.y + dc.fontMetrics().ascent()),
                ztr::AnsiToQString(GetDisplayText()));
    dc.restore();
}

void CCommandParamChangerView::DrawButton(QPainter& dc) {
    const QRect face = ztr::ToQRect(m_rcControl);
    if (face.isEmpty()) {
        return;
    }
    dc.save();
    dc.fillRect(face, ztr::ToQColor(m_bkColor));
    // A raised frame: light on the top and left, dark on the bottom and right.
    dc.setPen(QColor(255, 255, 255));
    dc.drawLine(face.topLeft(), face.topRight());
    dc.drawLine(face.topLeft(), face.bottomLeft());
    dc.setPen(QColor(105, 105, 105));
    dc.drawLine(face.bottomLeft(), face.bottomRight());
    dc.drawLine(face.topRight(), face.bottomRight());
    dc.setFont(ztr::ChangerQFont(m_font));
    dc.setPen(m_bButtonEnabled ? ztr::ToQColor(m_textColor) : kDisabledText);
    dc.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, ztr::AnsiToQString(GetDisplayText()));
    dc.restore();
}
