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
    ztr::mathlib::MatrixPicture picture = m_view->Take();
    picture.rows = rows;
    picture.cols = cols;
    picture.hasData = false;
    m_rows = rows;
    m_columnWidths = ztr::mathlib::ColumnWidths(picture, m_drawing->fontMetrics(), {});
    resize(ztr::mathlib::MatrixWindowWidth(m_columnWidths), ztr::mathlib::MatrixWindowHeight(rows));
}

void CMatrixDlg::Refresh() {
    const ztr::mathlib::MatrixPicture picture = m_view->Take();
    setWindowTitle(QString::fromStdString(picture.title));
    FitColumns(picture);
    m_drawing->update();
}

void CMatrixDlg::FitColumns(const ztr::mathlib::MatrixPicture& picture) {
    if (picture.cols != static_cast<int>(m_columnWidths.size()))
        return;
    std::vector<int> widths =
        ztr::mathlib::ColumnWidths(picture, m_drawing->fontMetrics(), m_columnWidths);
    if (widths == m_columnWidths)
        return;
    m_columnWidths = std::move(widths);
    resize(ztr::mathlib::MatrixWindowWidth(m_columnWidths),
           ztr::mathlib::MatrixWindowHeight(m_rows));
}

void CMatrixDlg::resizeEvent(QResizeEvent* event) {
    m_drawing->setGeometry(1, 1, event->size().width() - 1, event->size().height() - 1);
    QWidget::resizeEvent(event);
}

CMtrWnd::CMtrWnd(CMatrixDlg* owner, std::shared_ptr<ztr::mathlib::MatrixView> view)
    : QWidget(owner), m_owner(owner), m_view(std::move(view)) {
    setAutoFillBackground(true);
}

void CMtrWnd::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    ztr::mathlib::PaintMatrix(painter, m_view->Take(), m_owner->ColumnWidths());
}
