#include "zontara/app/shell/startup_splash.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QScreen>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

CStartupSplash* g_pSplash = nullptr;
bool g_bSplashEnabled = false;

// Routes every event of the application through the splash while it is shown.
class CSplashFilter : public QObject {
public:
    bool eventFilter(QObject* pReceiver, QEvent* pEvent) override {
        return CStartupSplash::PreTranslateAppMessage(pReceiver, pEvent) != FALSE;
    }
};

QPointer<CSplashFilter> g_pFilter;

bool IsCloseEvent(const QEvent* pEvent) {
    switch (pEvent->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
            return true;
        default:
            return false;
    }
}

}  // namespace

void CStartupSplash::EnableSplash(BOOL bEnable) {
    g_bSplashEnabled = bEnable != FALSE;
}

bool CStartupSplash::HasDisplay() {
    const QString platform = QGuiApplication::platformName();
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
           platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

CStartupSplash* CStartupSplash::GetSplash() {
    return g_pSplash;
}

QImage CStartupSplash::MakePicture() {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, kWidth, kHeight);
    background.setColorAt(0.0, QColor(18, 36, 72));
    background.setColorAt(1.0, QColor(52, 108, 160));
    painter.fillRect(picture.rect(), background);
    // A few blocks joined by links: what the program is about.
    painter.setPen(QPen(QColor(250, 200, 80), 3));
    painter.drawLine(110, 230, 230, 230);
    painter.drawLine(290, 230, 410, 230);
    painter.setBrush(QColor(230, 230, 240));
    painter.setPen(QPen(QColor(20, 20, 30), 2));
    for (int x : {60, 230, 410})
        painter.drawRoundedRect(QRectF(x, 205, 56, 50), 6, 6);
    QFont title(QStringLiteral("Sans Serif"));
    title.setPixelSize(64);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 50, kWidth, 90), Qt::AlignCenter, QStringLiteral("Zontara"));
    QFont subtitle(QStringLiteral("Sans Serif"));
    subtitle.setPixelSize(18);
    painter.setFont(subtitle);
    painter.drawText(QRect(0, 135, kWidth, 30), Qt::AlignCenter,
                     QStringLiteral("Real-time multimedia streams, patched visually"));
    return picture;
}

CStartupSplash::CStartupSplash(QWidget* pParent)
    : QWidget(pParent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(MakePicture()),
      m_pMainWindow(pParent) {
    g_pSplash = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);
    setFixedSize(m_picture.size());
    startTimer(kTimerPeriodMs);
}

CStartupSplash::~CStartupSplash() {
    // A later splash may exist already when this one's deferred deletion comes.
    if (g_pSplash == this)
        g_pSplash = nullptr;
}

void CStartupSplash::ShowSplash(QWidget* pParent) {
    if (!g_bSplashEnabled || g_pSplash != nullptr)
        return;
    auto* pSplash = new CStartupSplash(pParent);
    if (pSplash->m_picture.isNull()) {
        delete pSplash;
        return;
    }
    if (const QScreen* pScreen = QGuiApplication::primaryScreen()) {
        const QRect desktop = pScreen->geometry();
        pSplash->move(desktop.center() - QPoint(kWidth / 2, kHeight / 2));
    }
    pSplash->show();
    pSplash->repaint();
    // Installed once; it lets everything through while no splash is shown, and goes with the
    // application.
    if (g_pFilter == nullptr && QCoreApplication::instance() != nullptr) {
        g_pFilter = new CSplashFilter;
        g_pFilter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(g_pFilter);
    }
}

BOOL CStartupSplash::PreTranslateAppMessage(QObject* /*pReceiver*/, QEvent* pEvent) {
    if (g_pSplash == nullptr || !IsCloseEvent(pEvent))
        return FALSE;
    g_pSplash->HideSplash();
    return TRUE;
}

void CStartupSplash::HideSplash() {
    QWidget* pMain = m_pMainWindow;
    g_pSplash = nullptr;
    close();
    if (pMain != nullptr)
        pMain->repaint();
}

void CStartupSplash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void CStartupSplash::timerEvent(QTimerEvent*) {
    HideSplash();
}
