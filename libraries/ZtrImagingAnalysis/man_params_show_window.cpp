#include "man_params_show_window.h"

#include <QtCore/QMetaObject>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>

namespace ztr::analysis {

namespace {

// Dialog units of an 8-point dialog font in pixels.
constexpr double kUnitX = 1.5;
constexpr double kUnitY = 1.625;

int PixelsX(int units) {
    return static_cast<int>(units * kUnitX + 0.5);
}
int PixelsY(int units) {
    return static_cast<int>(units * kUnitY + 0.5);
}

}  // namespace

CParamShowDlg::CParamShowDlg(const std::string& caption, int x, int y)
    : QWidget(nullptr, Qt::Window) {
    setWindowTitle(QString::fromLatin1(caption.c_str()));
    setFixedSize(PixelsX(kShowWidthUnits), PixelsY(kShowHeightUnits));
    QFont small = font();
    small.setPointSize(7);
    for (int i = 0; i < kShowFields; ++i) {
        const ShowField& f = kShowFieldTable[i];
        auto* label = new QLabel(this);
        label->setObjectName(QString::number(f.id));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(small);
        label->setStyleSheet(QStringLiteral("color: #ffff80;"));
        label->setGeometry(PixelsX(f.x), PixelsY(f.y), PixelsX(f.width), PixelsY(f.height));
        m_fields[static_cast<std::size_t>(i)] = label;
    }
    if (x > kNotPlaced) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect work = screen != nullptr ? screen->availableGeometry() : QRect();
        if (x < work.right() && y < work.bottom())
            move(x, y);
    }
}

std::string CParamShowDlg::FieldText(int index) const {
    return m_fields[static_cast<std::size_t>(index)]->text().toStdString();
}

void CParamShowDlg::paintEvent(QPaintEvent*) {
    // A white stick figure on black inside a red box standing for the bounding rectangle.
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    auto at = [](int ux, int uy) { return QPointF(ux * kUnitX, uy * kUnitY); };
    p.setPen(QPen(Qt::red, 2));
    p.drawRect(QRectF(at(25, 18), at(172, 160)));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.setRenderHint(QPainter::Antialiasing);
    p.drawEllipse(at(96, 36), 9 * kUnitX, 9 * kUnitY);
    const QPointF cog = at(96, 90);
    p.drawLine(at(96, 45), cog);
    p.drawLine(at(73, 56), at(119, 56));
    p.drawLine(at(73, 56), at(54, 72));
    p.drawLine(at(54, 72), at(42, 90));
    p.drawLine(at(119, 56), at(138, 72));
    p.drawLine(at(138, 72), at(148, 90));
    p.drawLine(cog, at(68, 125));
    p.drawLine(at(68, 125), at(44, 156));
    p.drawLine(cog, at(122, 125));
    p.drawLine(at(122, 125), at(142, 156));
}

bool CParamShowWindow::Create(const std::string& caption, int x, int y, bool shown) {
    if (m_widget)
        return true;
    m_widget = new CParamShowDlg(caption, x, y);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_refreshQueued = false;
    }
    Refresh();
    m_widget->setVisible(shown);
    return true;
}

void CParamShowWindow::Destroy() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_widget)
        return;
    m_x = m_widget->x();
    m_y = m_widget->y();
    delete m_widget.data();
}

void CParamShowWindow::Update(const std::array<std::string, kShowFields>& texts) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_texts = texts;
    // One refresh waits at a time: frames faster than the GUI repaints are folded.
    if (m_refreshQueued || !m_widget)
        return;
    m_refreshQueued = true;
    QMetaObject::invokeMethod(
        m_widget.data(), [this] { Refresh(); }, Qt::QueuedConnection);
}

void CParamShowWindow::Refresh() {
    std::array<std::string, kShowFields> texts;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        texts = m_texts;
        m_refreshQueued = false;
    }
    if (!m_widget)
        return;
    for (int i = 0; i < kShowFields; ++i)
        m_widget->m_fields[static_cast<std::size_t>(i)]->setText(
            QString::fromLatin1(texts[static_cast<std::size_t>(i)].c_str()));
}

void CParamShowWindow::SetShown(bool shown) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_widget)
        return;
    QPointer<CParamShowDlg> widget = m_widget;
    QMetaObject::invokeMethod(
        widget.data(),
        [widget, shown] {
            if (widget)
                widget->setVisible(shown);
        },
        Qt::AutoConnection);
}

bool CParamShowWindow::Position(int* x, int* y) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_widget) {
        m_x = m_widget->x();
        m_y = m_widget->y();
    }
    *x = m_x;
    *y = m_y;
    return static_cast<bool>(m_widget);
}

}  // namespace ztr::analysis
