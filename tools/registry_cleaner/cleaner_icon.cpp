#include "cleaner_icon.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include "tool_icon.h"

namespace ztr::regclean {

namespace {

void Draw(QPainter& painter) {
    QPainterPath skin;
    skin.addRoundedRect(QRectF(4, 22, 56, 38), 10, 10);
    skin.addEllipse(QRectF(18, 4, 28, 28));
    skin.setFillRule(Qt::WindingFill);
    QLinearGradient back(0, 0, 0, 64);
    back.setColorAt(0.0, QColor(70, 110, 170));
    back.setColorAt(1.0, QColor(20, 35, 70));
    painter.setPen(QPen(QColor(180, 210, 255), 2));
    painter.setBrush(back);
    painter.drawPath(skin.simplified());
    // The sweep: three strokes that fade out.
    for (int i = 0; i < 3; ++i) {
        painter.setPen(QPen(QColor(255, 255, 255, 230 - i * 70), 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(14 + i * 12, 52), QPointF(26 + i * 12, 30));
    }
}

}  // namespace

QIcon RegistryCleanerIcon() {
    return tools::AssembleToolIcon(Draw);
}

}  // namespace ztr::regclean
