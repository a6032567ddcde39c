#include "cleaner_window.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRegion>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRubberBand>

#include "cleaner_about.h"
#include "cleaner_icon.h"
#include "tool_system_menu.h"

namespace ztr::regclean {

namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 410;
constexpr double kOpacity = 220.0 / 255.0;
constexpr const char kAboutItem[] = "&About ZtrRegClean...";

// The skin: a rounded body with a round head on top, in which the controls sit.
QPainterPath ShapePath() {
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 90, kWidth, kHeight - 90), 40, 40);
    path.addEllipse(QRectF(kWidth / 2.0 - 110, 0, 220, 200));
    path.setFillRule(Qt::WindingFill);  // the union, overlap included
    return path.simplified();
}

}  // namespace

QRegion CCleanerWindow::Shape() {
    return QRegion(ShapePath().toFillPolygon().toPolygon());
}

CCleanerWindow::CCleanerWindow(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Window) {
    setWindowTitle(QStringLiteral("Zontara Registry Cleaner"));
    setWindowIcon(RegistryCleanerIcon());
    setFixedSize(kWidth, kHeight);
    setMask(Shape());
    setWindowOpacity(kOpacity);

    m_load = new QPushButton(QStringLiteral("Load Zontara\nInfo"), this);
    m_load->setGeometry(kWidth / 2 - 60, 60, 120, 50);
    m_items = new QComboBox(this);
    m_items->setEditable(true);
    m_items->setGeometry(40, 170, kWidth - 80, 28);
    m_clean = new QPushButton(QStringLiteral("Clean"), this);
    m_clean->setGeometry(60, 220, 150, 32);
    m_cleanAll = new QPushButton(QStringLiteral("Clean All"), this);
    m_cleanAll->setGeometry(kWidth - 210, 220, 150, 32);
    auto* label = new QLabel(QStringLiteral("Number of Items:"), this);
    label->setGeometry(60, 280, 150, 24);
    label->setStyleSheet(QStringLiteral("color: #e6f0ff;"));
    m_count = new QLabel(QStringLiteral("0"), this);
    m_count->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_count->setStyleSheet(QStringLiteral("color: #e6f0ff;"));
    m_count->setGeometry(210, 280, 80, 24);
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setDefault(true);
    exit->setGeometry(kWidth / 2 - 50, 340, 100, 32);

    m_clean->setEnabled(false);
    m_cleanAll->setEnabled(false);
    m_items->setEnabled(false);
    m_outline = new QRubberBand(QRubberBand::Rectangle);
    connect(m_load, &QPushButton::clicked, this, [this] { OnLoadInfo(); });
    connect(m_clean, &QPushButton::clicked, this, [this] { OnClean(); });
    connect(m_cleanAll, &QPushButton::clicked, this, [this] { OnCleanAll(); });
    connect(m_items, &QComboBox::activated, this, [this](int index) {
        m_chosen = index;
        m_clean->setEnabled(true);
    });
    connect(exit, &QPushButton::clicked, this, [this] {
        m_classes.clear();
        accept();
    });
    m_systemMenu = tools::MakeToolSystemMenu(this, "ZtrRegClean", kAboutItem,
                                             [this](int command) { OnSysCommand(command); });
}

void CCleanerWindow::OnSysCommand(int command) {
    if (tools::IsAboutCommand(command)) {
        CCleanerAboutDlg about(this);
        about.exec();
    }
}

void CCleanerWindow::contextMenuEvent(QContextMenuEvent* event) {
    m_systemMenu->exec(event->globalPos());
}

void CCleanerWindow::OnLoadInfo() {
    m_classes.clear();
    m_items->clear();
    const QString title = windowTitle();
    setWindowTitle(title + QStringLiteral(" - Please wait ... "));
    m_cleanAll->setEnabled(false);
    m_clean->setEnabled(false);
    m_load->setEnabled(false);
    if (EnumerateComponents(m_classes)) {
        m_load->setEnabled(true);
        for (const CListedClass& listed : m_classes) {
            m_items->addItem(QString::fromStdString(listed.progId));
        }
        if (m_items->count() > 0) {
            m_cleanAll->setEnabled(true);
            m_items->setEnabled(true);
        } else {
            QMessageBox::information(this, title, QStringLiteral("Items not found!"));
        }
    } else {
        QMessageBox::warning(this, title, QStringLiteral("Error!"));
    }
    setWindowTitle(title);
    m_count->setText(QString::number(m_items->count()));
}

void CCleanerWindow::OnClean() {
    if (m_chosen >= 0 && m_chosen < static_cast<int>(m_classes.size())) {
        // The listed ProgID, never what was typed into the edit field.
        const CListedClass listed = m_classes[static_cast<std::size_t>(m_chosen)];
        CleanComponent(listed.clsid, listed.progId);
    }
    m_clean->setEnabled(false);
    m_cleanAll->setEnabled(false);
    OnLoadInfo();
}

void CCleanerWindow::OnCleanAll() {
    for (std::size_t i = 0; i < m_classes.size(); ++i) {
        m_items->setCurrentIndex(static_cast<int>(i));
        CleanComponent(m_classes[i].clsid, m_classes[i].progId);
    }
    m_classes.clear();
    m_items->clear();
    m_cleanAll->setEnabled(false);
    m_clean->setEnabled(false);
    m_items->setEnabled(false);
}

void CCleanerWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, kHeight);
    gradient.setColorAt(0.0, QColor(70, 110, 170));
    gradient.setColorAt(1.0, QColor(20, 35, 70));
    painter.fillPath(ShapePath(), gradient);
    painter.setPen(QPen(QColor(180, 210, 255), 3));
    painter.drawPath(ShapePath());
    painter.setPen(QColor(230, 240, 255));
    painter.drawText(QRect(0, 125, kWidth, 30), Qt::AlignCenter,
                     QStringLiteral("Zontara Registry Cleaner"));
}

void CCleanerWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_grab = event->position().toPoint();
    m_outline->setGeometry(QRect(event->globalPosition().toPoint() - m_grab, size()));
    m_outline->show();
}

void CCleanerWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    m_outline->move(event->globalPosition().toPoint() - m_grab);
}

void CCleanerWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    m_outline->hide();
    move(event->globalPosition().toPoint() - m_grab);
    show();
}

}  // namespace ztr::regclean
