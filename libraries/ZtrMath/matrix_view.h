// What the matrix display shows: a copy of the last matrix and the window's title, handed from the
// block's scheduler thread to the window on the GUI thread. The window paints from this copy only,
// never from the input's buffer, which the producer may be writing.
#pragma once

#include <mutex>
#include <string>
#include <vector>

class QFontMetrics;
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

// Rows are 25 pixels high; a column is as wide as its widest text, which starts 2 pixels into its
// cell and leaves some room after it.
inline constexpr int kMatrixCellHeight = 25;
inline constexpr int kMatrixTextInset = 2;
inline constexpr int kMatrixTextRoom = 8;

// The element's text: "%g" for a real matrix, "%d" for an integer one.
std::string ElementText(const MatrixPicture& picture, int row, int col);

// The width of each column for the texts of the picture's elements in the font (without data,
// for the narrowest number), never below the widths given (a window's columns only grow during
// a run, so that they do not jump as the values change).
std::vector<int> ColumnWidths(const MatrixPicture& picture, const QFontMetrics& metrics,
                              const std::vector<int>& least);

// The window's outer size for columns of the widths and a number of rows: a cell per element,
// plus its border and title.
int MatrixWindowWidth(const std::vector<int>& widths);
inline int MatrixWindowHeight(int rows) {
    return rows * kMatrixCellHeight + 30;
}

// The grid (always) and, when there is data, each element's text at 2 pixels inside its cell,
// clipped to the cell.
void PaintMatrix(QPainter& painter, const MatrixPicture& picture, const std::vector<int>& widths);

}  // namespace ztr::mathlib
