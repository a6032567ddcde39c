#include "matrix_view.h"

#include <QPainter>
#include <QString>
#include <cstdio>

namespace ztr::mathlib {

void PaintMatrix(QPainter& painter, const MatrixPicture& picture) {
    const int width = picture.cols * kMatrixCellWidth;
    const int height = picture.rows * kMatrixCellHeight;
    for (int r = 1; r <= picture.rows; ++r)
        painter.drawLine(0, r * kMatrixCellHeight, width, r * kMatrixCellHeight);
    for (int c = 1; c <= picture.cols; ++c)
        painter.drawLine(c * kMatrixCellWidth, 0, c * kMatrixCellWidth, height);
    const std::size_t count = static_cast<std::size_t>(picture.rows > 0 ? picture.rows : 0) *
                              static_cast<std::size_t>(picture.cols > 0 ? picture.cols : 0);
    if (!picture.hasData || picture.elements.size() < count)
        return;
    painter.setBackgroundMode(Qt::TransparentMode);
    const int ascent = painter.fontMetrics().ascent();
    char text[32];
    for (int r = 0; r < picture.rows; ++r) {
        for (int c = 0; c < picture.cols; ++c) {
            const double value =
                picture
                    .elements[static_cast<std::size_t>(r) * static_cast<std::size_t>(picture.cols) +
                              static_cast<std::size_t>(c)];
            if (picture.isReal)
                std::snprintf(text, sizeof text, "%g", value);
            else
                std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
            const QRect cell(c * kMatrixCellWidth, r * kMatrixCellHeight, kMatrixCellWidth,
                             kMatrixCellHeight);
            painter.save();
            painter.setClipRect(cell);
            painter.drawText(QPoint(cell.left() + 2, cell.top() + 2 + ascent), QString(text));
            painter.restore();
        }
    }
}

}  // namespace ztr::mathlib
