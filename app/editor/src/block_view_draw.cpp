// How a block looks in the patch window, the navigator and print-outs.
#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>

#include "platform/qt/ansi_string.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/gdi_paint.h"
#include "zontara/app/shell/block_icon_images.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"

ZTR_SOURCE_VERSION()

namespace {

// Light yellow: the fill that tells active blocks from passive ones.
const QColor kActiveBlockColor(254, 254, 230);

bool IsVisible(const QPainter& dc, const RECT& rc) {
    return !dc.hasClipping() || dc.clipBoundingRect().intersects(QRectF(ztr::ToQRect(rc)));
}

}  // namespace

// The box was made for the label by the widths every display shares; the face this display
// gives for the block font may draw it wider, and is then made smaller to fit.
void CBlockView::DrawLabelInBox(QPainter& dc, const QString& label) const {
    const QRect box = ztr::ToQRect(m_rcIcon);
    const int drawn = dc.fontMetrics().horizontalAdvance(label);
    if (drawn > box.width() && box.width() > 0) {
        QFont font = dc.font();
        font.setPointSizeF(font.pointSizeF() * box.width() / drawn);
        dc.setFont(font);
    }
    dc.drawText(box, Qt::AlignCenter | Qt::TextDontClip, label);
}

void CBlockView::DrawFace(QPainter& dc, BOOL bMayPaintItself) {
    if (!IsVisible(dc, m_rcPaint))
        return;
    dc.save();
    dc.setFont(ztr::BlockFont());
    dc.setBackgroundMode(Qt::TransparentMode);
    if (bMayPaintItself && IsOwnerDrawn() && m_pOwner != nullptr && m_pOwner->IsPatchLocked() &&
        m_pInstance != nullptr) {
        m_pInstance->OnPaint(static_cast<HDC>(&dc), m_rcPaint);
    } else if (m_pInstance != nullptr && GetInfo().iNumIcons <= 0) {
        DrawLabelInBox(dc, ztr::AnsiToQString(m_pInstance->GetLabel()));
    } else if (m_pInstance != nullptr &&
               !ztr::DrawBlockIcon(dc, m_pInstance->GetBlockType(), GetIcon(),
                                   QPoint(m_rcIcon.left, m_rcIcon.top))) {
        // A block without an icon's pixels shows its label in the icon rectangle.
        dc.drawText(QPoint(m_rcIcon.left, m_rcIcon.top + dc.fontMetrics().ascent()),
                    ztr::AnsiToQString(m_pInstance->GetLabel()));
    }
    dc.restore();
}

void CBlockView::Draw(QPainter& dc) {
    if (m_pOwner != nullptr && m_pOwner->IsPatchProtected())
        return;
    const QBrush previousBrush = dc.brush();
    if (IsActiveBlock())
        dc.setBrush(kActiveBlockColor);
    ztr::DrawGdiRectangle(dc, m_rcBody);
    DrawHandles(dc);
    DrawFace(dc, TRUE);
    if (m_pInstance != nullptr && !m_pInstance->IsActivated()) {
        const QPen previousPen = dc.pen();
        dc.setPen(QPen(Qt::black, 2, Qt::DotLine));
        dc.drawLine(m_rcPaint.left, m_rcPaint.top, m_rcPaint.right, m_rcPaint.bottom);
        dc.drawLine(m_rcPaint.left, m_rcPaint.bottom, m_rcPaint.right, m_rcPaint.top);
        dc.setPen(previousPen);
    }
    dc.setBrush(previousBrush);
}

void CBlockView::DrawScaled(QPainter& dc) {
    if (m_pOwner != nullptr && m_pOwner->IsPatchProtected())
        return;
    const QBrush previousBrush = dc.brush();
    if (IsActiveBlock())
        dc.setBrush(kActiveBlockColor);
    ztr::DrawGdiRectangle(dc, m_rcBody);
    DrawHandles(dc);
    const bool bPrinting = dc.device() != nullptr && dc.device()->devType() == QInternal::Printer;
    DrawFace(dc, bPrinting ? FALSE : TRUE);
    dc.setBrush(previousBrush);
}
