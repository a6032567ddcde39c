#include "tool_icon.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace ztr::tools {

namespace {

constexpr double kDrawingSize = 64.0;

QPixmap DrawAtSize(ToolIconDrawing draw, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kDrawingSize, size / kDrawingSize);
    draw(painter);
    return pixmap;
}

}  // namespace

QIcon AssembleToolIcon(ToolIconDrawing draw) {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        icon.addPixmap(DrawAtSize(draw, size));
    }
    return icon;
}

}  // namespace ztr::tools
