#include "matrix_display_window.h"

#include <QPainter>
#include <QResizeEvent>

CMatrixDlg::CMatrixDlg(std::shared_ptr<ztr::mathlib::MatrixView> view, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_view(std::move(view)),
      m_drawing(new CMtrWnd(this, m_view)) {
    setWindowTitle("Matrix Display");
    setObjectName("MatrixDisplay");
    m_drawing->setObjectName("Mtr Draw");
    resize(266, 249);
}

void CMatrixDlg::SetSize(int rows, int cols) {
    resize(ztr::mathlib::MatrixWindowWidth(cols), ztr::mathlib::MatrixWindowHeight(rows));
}

void CMatrixDlg::Refresh() {
    setWindowTitle(QString::fromStdString(m_view->Take().title));
    m_drawing->update();
}

void CMatrixDlg::resizeEvent(QResizeEvent* event) {
    m_drawing->setGeometry(1, 1, event->size().width() - 1, event->size().height() - 1);
    QWidget::resizeEvent(event);
}

CMtrWnd::CMtrWnd(CMatrixDlg* owner, std::shared_ptr<ztr::mathlib::MatrixView> view)
    : QWidget(owner), m_view(std::move(view)) {
    setAutoFillBackground(true);
}

void CMtrWnd::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    ztr::mathlib::PaintMatrix(painter, m_view->Take());
}
