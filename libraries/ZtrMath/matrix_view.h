// What the matrix display shows: a copy of the last matrix and the window's title, handed from the
// block's scheduler thread to the window on the GUI thread. The window paints from this copy only,
// never from the input's buffer, which the producer may be writing.
#pragma once

#include <mutex>
#include <string>
#include <vector>

class QPainter;

namespace ztr::mathlib {

struct MatrixPicture {
    int rows = 0;
    int cols = 0;
    bool isReal = false;
    bool hasData = false;
    // Row by row; integers kept exactly as doubles.
    std::vector<double> elements;
    std::string title;
};

// The picture shared by the block and its window.
class MatrixView {
public:
    MatrixPicture Take() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_picture;
    }
    template <class Edit>
    void Change(Edit change) {
        std::lock_guard<std::mutex> guard(m_lock);
        change(m_picture);
    }

private:
    mutable std::mutex m_lock;
    MatrixPicture m_picture;
};

// Cells are 80 by 25 pixels.
inline constexpr int kMatrixCellWidth = 80;
inline constexpr int kMatrixCellHeight = 25;

// The window's outer size for a matrix of the size: a cell per element, plus its border and title.
inline int MatrixWindowWidth(int cols) {
    return cols * kMatrixCellWidth + 2;
}
inline int MatrixWindowHeight(int rows) {
    return rows * kMatrixCellHeight + 30;
}

// The grid (always) and, when there is data, each element ("%g" or "%d") at 2 pixels inside its
// cell, clipped to the cell.
void PaintMatrix(QPainter& painter, const MatrixPicture& picture);

}  // namespace ztr::mathlib
