#include "media/image_view/unsupported_text.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>

namespace ztr::imageview {

void DrawUnsupportedFormat(QPainter* painter, SIZE client) {
    const QString first = QStringLiteral("Unsupported");
    const QString second = QStringLiteral("Format");
    const QFontMetrics metrics = painter->fontMetrics();
    const int firstWidth = metrics.horizontalAdvance(first);
    const int secondWidth = metrics.horizontalAdvance(second);
    const int lineHeight = metrics.height();
    const int x1 = std::max(0, (client.cx - firstWidth) / 2);
    const int y1 = std::max(0, (client.cy - 2 * lineHeight) / 2);
    const int x2 = std::max(0, (client.cx - secondWidth) / 2);
    const int y2 = y1 + lineHeight;
    painter->save();
    painter->setPen(QColor(255, 0, 0));
    painter->setBackgroundMode(Qt::TransparentMode);
    // Lines are placed by their top, as text is on a device context.
    painter->drawText(x1, y1 + metrics.ascent(), first);
    painter->drawText(x2, y2 + metrics.ascent(), second);
    painter->restore();
}

}  // namespace ztr::imageview
