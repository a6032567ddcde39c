#include "registrar_icon.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include "tool_icon.h"

namespace ztr::freeframe_registrar {

namespace {

void Draw(QPainter& painter) {
    // The folder: its tab, then its body.
    painter.setPen(QPen(QColor(140, 90, 20), 2));
    painter.setBrush(QColor(235, 180, 60));
    QPainterPath tab;
    tab.moveTo(6, 18);
    tab.lineTo(6, 10);
    tab.lineTo(24, 10);
    tab.lineTo(29, 16);
    tab.lineTo(58, 16);
    tab.lineTo(58, 22);
    painter.drawPath(tab);
    QLinearGradient body(0, 14, 0, 56);
    body.setColorAt(0.0, QColor(250, 210, 90));
    body.setColorAt(1.0, QColor(215, 150, 40));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(4, 18, 56, 38), 4, 4);
    // A strip of film with three frames.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 40, 50));
    painter.drawRect(QRectF(14, 30, 40, 20));
    painter.setBrush(QColor(120, 190, 255));
    for (int i = 0; i < 3; ++i) {
        painter.drawRect(QRectF(17 + i * 12.5, 35, 10, 10));
    }
    painter.setBrush(QColor(235, 235, 235));
    for (int i = 0; i < 7; ++i) {
        painter.drawRect(QRectF(16 + i * 5.5, 31.5, 2.5, 2));
        painter.drawRect(QRectF(16 + i * 5.5, 46.5, 2.5, 2));
    }
}

}  // namespace

QIcon RegistrarIcon() {
    return tools::AssembleToolIcon(Draw);
}

}  // namespace ztr::freeframe_registrar
