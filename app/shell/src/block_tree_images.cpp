#include "zontara/app/shell/block_tree_images.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr int kSize = 16;

void DrawLibrary(QPainter& painter, const QColor& colour) {
    painter.setBrush(colour);
    painter.drawRect(1, 3, 5, 2);
    painter.drawRect(1, 4, 13, 9);
}

void DrawBlock(QPainter& painter, const QColor& colour, int x, int y) {
    painter.setBrush(colour);
    painter.drawRect(x, y, 9, 9);
    painter.drawLine(x - 2, y + 4, x, y + 4);
    painter.drawLine(x + 9, y + 4, x + 11, y + 4);
}

QPixmap Picture(int nKind, bool bHidden, bool bSelected) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    static const QColor colours[3] = {QColor(230, 190, 60), QColor(70, 110, 200),
                                      QColor(60, 160, 90)};
    QColor colour = bHidden ? QColor(180, 180, 180) : colours[nKind];
    if (bSelected) {
        colour = colour.lighter(130);
    }
    painter.setPen(bHidden ? QColor(120, 120, 120) : QColor(40, 40, 40));
    switch (nKind) {
        case 0:
            DrawLibrary(painter, colour);
            break;
        case 1:
            DrawBlock(painter, colour, 3, 3);
            break;
        default:
            DrawBlock(painter, colour.darker(115), 5, 1);
            DrawBlock(painter, colour, 2, 5);
            break;
    }
    return pixmap;
}

}  // namespace

QIcon BlockTreeImages::Icon(int nIndex) {
    const int nKind = nIndex / 2;
    const bool bHidden = (nIndex % 2) != 0;
    QIcon icon;
    icon.addPixmap(Picture(nKind, bHidden, false), QIcon::Normal);
    // A hidden block type or macro shows its ordinary selected picture.
    icon.addPixmap(Picture(nKind, bHidden && nKind == 0, true), QIcon::Selected);
    return icon;
}
