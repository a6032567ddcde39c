#include "zontara/app/shell/navigator.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/tool_window_rect.h"

ZTR_SOURCE_VERSION()

// The drawing: the patch scaled to fill it, and the frame of the visible part.
class CEyeBirdView : public QWidget {
public:
    explicit CEyeBirdView(CEyeBirdDlg& dialog) : QWidget(&dialog), m_dialog(dialog) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void SetPatchSize(QSize size) {
        if (size != m_patchSize) {
            m_patchSize = size;
            update();
        }
    }
    QSize PatchSize() const { return m_patchSize; }
    QRect LastFrame() const { return m_lastFrame; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        CZontaraView* pView = m_dialog.GetPatchView();
        if (pView == nullptr || pView->GetPatchView() == nullptr || m_patchSize.isEmpty()) {
            return;
        }
        const double sx = static_cast<double>(m_patchSize.width()) / std::max(width(), 1);
        const double sy = static_cast<double>(m_patchSize.height()) / std::max(height(), 1);
        painter.save();
        painter.scale(1.0 / sx, 1.0 / sy);
        pView->GetPatchView()->DrawScaled(painter, TRUE);
        // The visible part, in the patch's units, kept inside the drawing.
        const POINT scroll = pView->GetPatchView()->GetScrollPosition();
        const QSize client = pView->size();
        const int right = static_cast<int>(width() * sx);
        const int bottom = static_cast<int>(height() * sy);
        m_lastFrame = QRect(QPoint(std::max<int>(scroll.x, 0), std::max<int>(scroll.y, 0)),
                            QPoint(std::min<int>(scroll.x + client.width(), right),
                                   std::min<int>(scroll.y + client.height(), bottom)));
        QPen pen(Qt::red);
        pen.setWidthF(2.0 * std::max(sx, sy));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_lastFrame);
        painter.restore();
    }

private:
    CEyeBirdDlg& m_dialog;
    QSize m_patchSize;
    QRect m_lastFrame;
};

CEyeBirdDlg::CEyeBirdDlg(QWidget* pParent)
    : QDialog(pParent, Qt::Tool), m_pDrawing(new CEyeBirdView(*this)) {
    setWindowTitle(QString::fromUtf8(kTitle));
    m_saved = ToolWindowRect::Read(kSection);
    resize(kWidth, kWidth);
}

CEyeBirdDlg::~CEyeBirdDlg() {
    ToolWindowRect::Write(kSection, geometry());
}

void CEyeBirdDlg::showEvent(QShowEvent* pEvent) {
    QDialog::showEvent(pEvent);
    if (m_bPlaced) {
        return;
    }
    m_bPlaced = true;
    ToolWindowRect::Restore(*this, m_saved, false);
}

void CEyeBirdDlg::SetPatchView(CZontaraView* pView) {
    if (pView == m_pView.data()) {
        return;
    }
    if (m_pView != nullptr) {
        disconnect(m_pView->GetHorizontalScrollBar(), nullptr, this, nullptr);
        disconnect(m_pView->GetVerticalScrollBar(), nullptr, this, nullptr);
    }
    m_pView = pView;
    if (pView == nullptr) {
        ClearPatchView();
        return;
    }
    // Every scroll of the patch window moves the frame.
    // A new scroll range follows a new patch extent (or a new window size).
    for (QScrollBar* pBar : {pView->GetHorizontalScrollBar(), pView->GetVerticalScrollBar()}) {
        connect(pBar, &QScrollBar::valueChanged, this, [this] { UpdateView(); });
        connect(pBar, &QScrollBar::rangeChanged, this, [this] {
            if (m_pView != nullptr && m_pView->GetTotalSize() != m_patchSize) {
                SetPatchExtent(m_pView->GetTotalSize().width(), m_pView->GetTotalSize().height());
            }
        });
    }
    const QSize total = pView->GetTotalSize();
    SetPatchExtent(total.width(), total.height());
}

void CEyeBirdDlg::SetPatchExtent(int nWidth, int nHeight) {
    m_patchSize = QSize(nWidth, nHeight);
    m_pDrawing->SetPatchSize(m_patchSize);
    m_pDrawing->update();
    if (m_pView == nullptr || nWidth <= 0 || nHeight <= 0) {
        return;
    }
    const QRect proposed(geometry().topLeft(), QSize(kWidth, height()));
    const QRect kept = KeepProportion(proposed, ESide::Right,
                                      static_cast<double>(nWidth) / static_cast<double>(nHeight));
    m_bAdjusting = true;
    resize(kept.size());
    m_bAdjusting = false;
}

void CEyeBirdDlg::ClearPatchView() {
    m_pView = nullptr;
    m_patchSize = QSize();
    m_pDrawing->SetPatchSize(QSize());
    m_bAdjusting = true;
    resize(kWidth, kWidth);
    m_bAdjusting = false;
    m_pDrawing->update();
}

void CEyeBirdDlg::UpdateView() {
    m_pDrawing->update();
}

QRect CEyeBirdDlg::KeepProportion(QRect rc, ESide side, double ratio) {
    int L = rc.left(), T = rc.top(), R = L + rc.width(), B = T + rc.height();
    const int w = std::max(std::abs(R - L) - 2, 0);
    const int h = std::max(std::abs(B - T) - 2, 0);
    const int nw = static_cast<int>(h * ratio);
    const int nh = static_cast<int>(w / ratio);
    const bool bWidthLeads = nw - w > nh - h;
    if (h != 0 && std::fabs(ratio - static_cast<double>(w) / h) < 0.001) {
        return rc;
    }
    switch (side) {
        case ESide::Left:
        case ESide::Right:
            B = T + nh + 2;
            break;
        case ESide::Top:
        case ESide::Bottom:
            R = L + nw + 2;
            break;
        case ESide::TopLeft:
            bWidthLeads ? (L = R - nw - 2) : (T = B - nh - 2);
            break;
        case ESide::TopRight:
            bWidthLeads ? (R = L + nw + 2) : (T = B - nh - 2);
            break;
        case ESide::BottomLeft:
            bWidthLeads ? (L = R - nw - 2) : (B = T + nh + 2);
            break;
        case ESide::BottomRight:
            bWidthLeads ? (R = L + nw + 2) : (B = T + nh + 2);
            break;
    }
    return QRect(QPoint(L, T), QSize(R - L, B - T));
}

void CEyeBirdDlg::resizeEvent(QResizeEvent* pEvent) {
    QDialog::resizeEvent(pEvent);
    m_pDrawing->setGeometry(kControlInset, kControlInset, width() - 2 * kControlInset,
                            height() - 2 * kControlInset);
    if (!m_bAdjusting && m_pView != nullptr && !m_patchSize.isEmpty()) {
        // The user's resize: the dimension that changed leads.
        const QSize old = pEvent->oldSize();
        const bool bWidth = old.width() != width();
        const bool bHeight = old.height() != height();
        const ESide side = bWidth && bHeight ? ESide::BottomRight
                           : bWidth          ? ESide::Right
                                             : ESide::Bottom;
        const QRect kept =
            KeepProportion(QRect(QPoint(0, 0), size()), side,
                           static_cast<double>(m_patchSize.width()) / m_patchSize.height());
        if (kept.size() != size()) {
            m_bAdjusting = true;
            resize(kept.size());
            m_bAdjusting = false;
        }
    }
    UpdateView();
}

QPoint CEyeBirdDlg::ScrollTarget(QPoint pt, bool bLimit) const {
    const QSize client = m_pView ? m_pView->size() : QSize();
    const double sx = static_cast<double>(m_patchSize.width()) / std::max(m_pDrawing->width(), 1);
    const double sy = static_cast<double>(m_patchSize.height()) / std::max(m_pDrawing->height(), 1);
    int x = static_cast<int>((pt.x() - kClickOffset) * sx) - client.width() / 2;
    int y = static_cast<int>((pt.y() - kClickOffset) * sy) - client.height() / 2;
    if (bLimit && m_pView != nullptr && m_pView->GetPatchView() != nullptr) {
        const SIZE extent = m_pView->GetPatchView()->GetExtent();
        x = std::min(x, std::max(0, static_cast<int>(extent.cx) - client.width()));
        y = std::min(y, std::max(0, static_cast<int>(extent.cy) - client.height()));
    }
    return {x, y};
}

void CEyeBirdDlg::ScrollTo(QPoint ptClient, bool bLimit) {
    if (m_pView == nullptr) {
        return;
    }
    const QPoint target = ScrollTarget(ptClient, bLimit);
    // The patch window's scroll bars keep the position inside what it can scroll to.
    m_pView->GetHorizontalScrollBar()->setValue(target.x());
    m_pView->GetVerticalScrollBar()->setValue(target.y());
    UpdateView();
}

void CEyeBirdDlg::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton || m_pView == nullptr) {
        QDialog::mousePressEvent(pEvent);
        return;
    }
    m_bDragging = true;
    ScrollTo(pEvent->position().toPoint(), false);
}

void CEyeBirdDlg::mouseMoveEvent(QMouseEvent* pEvent) {
    if (m_bDragging) {
        ScrollTo(pEvent->position().toPoint(), true);
    }
}

void CEyeBirdDlg::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton) {
        m_bDragging = false;
    }
    QDialog::mouseReleaseEvent(pEvent);
}
