#include "matrix_view.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <numeric>

namespace ztr::mathlib {

namespace {

bool HasElements(const MatrixPicture& picture) {
    const std::size_t count = static_cast<std::size_t>(std::max(picture.rows, 0)) *
                              static_cast<std::size_t>(std::max(picture.cols, 0));
    return picture.hasData && picture.elements.size() >= count;
}

}  // namespace

std::string ElementText(const MatrixPicture& picture, int row, int col) {
    const double value =
        picture.elements[static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.cols) +
                         static_cast<std::size_t>(col)];
    char text[32];
    if (picture.isReal)
        std::snprintf(text, sizeof text, "%g", value);
    else
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return text;
}

std::vector<int> ColumnWidths(const MatrixPicture& picture, const QFontMetrics& metrics,
                              const std::vector<int>& least) {
    const int cols = std::max(picture.cols, 0);
    const auto width = [&](const std::string& text) {
        return kMatrixTextInset + metrics.horizontalAdvance(QString::fromStdString(text)) +
               kMatrixTextRoom;
    };
    std::vector<int> widths(static_cast<std::size_t>(cols), width("0"));
    for (int c = 0; c < cols; ++c) {
        int& column = widths[static_cast<std::size_t>(c)];
        if (static_cast<std::size_t>(c) < least.size())
            column = std::max(column, least[static_cast<std::size_t>(c)]);
        for (int r = 0; HasElements(picture) && r < picture.rows; ++r)
            column = std::max(column, width(ElementText(picture, r, c)));
    }
    return widths;
}

int MatrixWindowWidth(const std::vector<int>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0) + 2;
}

void PaintMatrix(QPainter& painter, const MatrixPicture& picture, const std::vector<int>& widths) {
    const int cols = std::min(std::max(picture.cols, 0), static_cast<int>(widths.size()));
    std::vector<int> lefts(static_cast<std::size_t>(cols) + 1, 0);
    std::partial_sum(widths.begin(), widths.begin() + cols, lefts.begin() + 1);
    const int width = lefts.back();
    const int height = picture.rows * kMatrixCellHeight;
    for (int r = 1; r <= picture.rows; ++r)
        painter.drawLine(0, r * kMatrixCellHeight, width, r * kMatrixCellHeight);
    for (int c = 1; c <= cols; ++c)
        painter.drawLine(lefts[static_cast<std::size_t>(c)], 0, lefts[static_cast<std::size_t>(c)],
                         height);
    if (!HasElements(picture))
        return;
    painter.setBackgroundMode(Qt::TransparentMode);
    const int ascent = painter.fontMetrics().ascent();
    for (int r = 0; r < picture.rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QRect cell(lefts[static_cast<std::size_t>(c)], r * kMatrixCellHeight,
                             widths[static_cast<std::size_t>(c)], kMatrixCellHeight);
            painter.save();
            painter.setClipRect(cell);
            painter.drawText(QPoint(cell.left() + kMatrixTextInset, cell.top() + 2 + ascent),
                             QString::fromStdString(ElementText(picture, r, c)));
            painter.restore();
        }
    }
}

}  // namespace ztr::mathlib
