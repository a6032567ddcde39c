// The matrix display's window (GUI thread only): a small top-level window, "Matrix Display" until
// the block names it, whose drawing area paints the shared picture one cell per element.
#pragma once

#include <QWidget>
#include <memory>

#include "matrix_view.h"

class CMtrWnd;

class CMatrixDlg : public QWidget {
public:
    CMatrixDlg(std::shared_ptr<ztr::mathlib::MatrixView> view, QWidget* parent);

    // Resizes the window to a matrix of the size, keeping its position.
    void SetSize(int rows, int cols);
    // Takes the picture's title and paints it again.
    void Refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<ztr::mathlib::MatrixView> m_view;
    CMtrWnd* m_drawing;
};

// The drawing area, inset by one pixel at the left and top of the window's client area.
class CMtrWnd : public QWidget {
public:
    CMtrWnd(CMatrixDlg* owner, std::shared_ptr<ztr::mathlib::MatrixView> view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<ztr::mathlib::MatrixView> m_view;
};
