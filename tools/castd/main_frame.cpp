#include "main_frame.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QSystemTrayIcon>

#include "about_box.h"
#include "status_panel.h"

namespace ztr::cast {

CMainFrame::CMainFrame(CMultiCast* component, QWidget* parent)
    : QMainWindow(parent), m_panel(new CStatusPanel(component)), m_trayMenu(new QMenu(this)) {
    setObjectName(QStringLiteral("castMainFrame"));
    setWindowTitle(QStringLiteral("ZtrCastPanel"));
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon));
    setCentralWidget(m_panel);
    // The idle text, which menu tips cover for a while and then give back.
    statusBar()->addWidget(new QLabel(QStringLiteral("Ready")));
    BuildMenus();
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::Action(const QString& text, const char* objectName) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}

void CMainFrame::BuildMenus() {
    QAction* exit = Action(QStringLiteral("E&xit"), "actionExit");
    connect(exit, &QAction::triggered, this, &CMainFrame::RequestExit);
    menuBar()->addMenu(QStringLiteral("&File"))->addAction(exit);

    QAction* statusBarShown = Action(QStringLiteral("&Status Bar"), "actionStatusBar");
    statusBarShown->setCheckable(true);
    statusBarShown->setChecked(true);
    connect(statusBarShown, &QAction::toggled, statusBar(), &QStatusBar::setVisible);
    menuBar()->addMenu(QStringLiteral("&View"))->addAction(statusBarShown);

    QAction* about = Action(QStringLiteral("&About ZtrCastPanel..."), "actionAbout");
    connect(about, &QAction::triggered, this, &CMainFrame::ShowAbout);
    menuBar()->addMenu(QStringLiteral("&Help"))->addAction(about);

    QAction* trayAbout = Action(QStringLiteral("About"), "trayActionAbout");
    connect(trayAbout, &QAction::triggered, this, &CMainFrame::ShowAbout);
    QAction* trayOpen = Action(QStringLiteral("Open"), "trayActionOpen");
    connect(trayOpen, &QAction::triggered, this, &CMainFrame::Open);
    QAction* trayExit = Action(QStringLiteral("Exit"), "trayActionExit");
    connect(trayExit, &QAction::triggered, this, &CMainFrame::RequestExit);
    m_trayMenu->addActions({trayAbout, trayOpen, trayExit});
    m_trayMenu->setDefaultAction(trayOpen);
}

bool CMainFrame::ShowTrayIcon() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return false;
    }
    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setToolTip(windowTitle());
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) {
                    Open();
                }
            });
    m_tray->show();
    m_tray->showMessage(QStringLiteral("Zontara Status"), QStringLiteral("Not connected"),
                        QSystemTrayIcon::Information, 20000);
    return true;
}

void CMainFrame::Open() {
    showNormal();
    raise();
    activateWindow();
}

void CMainFrame::ShowAbout() {
    if (m_about == nullptr) {
        m_about = new CAboutBox(this);
    }
    m_about->open();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only with a tray to come back from: without one a hidden window could not be reached.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_tray != nullptr) {
        hide();
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    event->accept();
    RequestExit();
}

void CMainFrame::RequestExit() {
    if (m_exiting) {
        return;
    }
    m_exiting = true;
    if (m_tray != nullptr) {
        m_tray->hide();
    }
    hide();
    emit ExitRequested();
}

}  // namespace ztr::cast
