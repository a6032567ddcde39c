#include "spectrum_viewer_dialog.h"

#include <QtCore/QRect>
#include <QtGui/QPalette>

namespace {

// Dialog units of the 8-point dialog font to pixels.
int DlgX(int units) {
    return units * 3 / 2;
}
int DlgY(int units) {
    return units * 13 / 8;
}

}  // namespace

// 397 x 263 dialog units; the picture at (7, 7), 383 x 249, black until the view draws on it.
CSpectrumDlg::CSpectrumDlg() : QDialog(nullptr) {
    setObjectName(QString::number(kResourceId));
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    setFixedSize(DlgX(397), DlgY(263));
    auto* picture = new QWidget(this);
    picture->setObjectName(QString::number(kPictureId));
    picture->setGeometry(QRect(DlgX(7), DlgY(7), DlgX(383), DlgY(249)));
    QPalette black = picture->palette();
    black.setColor(QPalette::Window, Qt::black);
    picture->setPalette(black);
    picture->setAutoFillBackground(true);
    m_view.Create(this, kPictureId);
}

void CSpectrumDlg::InitView(DWORD fs, DWORD points) {
    m_view.Init(fs, points);
    m_counter = 0;
}

void CSpectrumDlg::ReleaseView() {
    m_view.Done();
}

void CSpectrumDlg::AddSpectrum(_SCplx* bins) {
    m_view.AddSpectrum(bins, m_counter);
    ++m_counter;
}
