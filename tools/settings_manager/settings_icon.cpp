#include "settings_icon.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include "tool_icon.h"

namespace ztr::settings {

namespace {

void Draw(QPainter& painter) {
    QLinearGradient back(0, 0, 0, 64);
    back.setColorAt(0.0, QColor(80, 130, 200));
    back.setColorAt(1.0, QColor(25, 45, 95));
    painter.setPen(Qt::NoPen);
    painter.setBrush(back);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // Three records, one above the other.
    painter.setPen(QPen(QColor(25, 45, 95), 2));
    painter.setBrush(QColor(235, 242, 255));
    for (int i = 2; i >= 0; --i) {
        const double top = 14 + i * 10;
        painter.drawRect(QRectF(10, top + 5, 30, 10));
        painter.drawEllipse(QRectF(10, top + 10, 30, 10));
        painter.drawEllipse(QRectF(10, top, 30, 10));
    }
    // The arrow to the file and back.
    QPainterPath arrow;
    arrow.moveTo(44, 26);
    arrow.lineTo(56, 34);
    arrow.lineTo(44, 42);
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 200, 60));
    painter.drawPath(arrow);
}

}  // namespace

QIcon SettingsManagerIcon() {
    return tools::AssembleToolIcon(Draw);
}

}  // namespace ztr::settings
