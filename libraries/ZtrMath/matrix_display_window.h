// The matrix display's window (GUI thread only): a small top-level window, "Matrix Display" until
// the block names it, whose drawing area paints the shared picture one cell per element.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "matrix_view.h"

class CMtrWnd;

class CMatrixDlg : public QWidget {
public:
    CMatrixDlg(std::shared_ptr<ztr::mathlib::MatrixView> view, QWidget* parent);

    // Resizes the window to a matrix of the size, keeping its position.
    void SetSize(int rows, int cols);
    // Takes the picture's title and paints it again, in a window grown to the columns' texts.
    void Refresh();
    const std::vector<int>& ColumnWidths() const { return m_columnWidths; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Resizes the window, keeping its position, when its columns need more room than they have.
    void FitColumns(const ztr::mathlib::MatrixPicture& picture);

    std::shared_ptr<ztr::mathlib::MatrixView> m_view;
    CMtrWnd* m_drawing;
    int m_rows = 0;
    std::vector<int> m_columnWidths;
};

// The drawing area, inset by one pixel at the left and top of the window's client area.
class CMtrWnd : public QWidget {
public:
    CMtrWnd(CMatrixDlg* owner, std::shared_ptr<ztr::mathlib::MatrixView> view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CMatrixDlg* m_owner;
    std::shared_ptr<ztr::mathlib::MatrixView> m_view;
};
