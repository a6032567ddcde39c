// The daemon's main window: the status panel, a status bar, the File, View and Help menus, and the
// tray icon whose menu opens the window, shows the About box and ends the program. Minimising
// hides the window into the tray; closing it ends the program.
#pragma once

#include <QtWidgets/QMainWindow>

class QMenu;
class QSystemTrayIcon;

namespace ztr::cast {

class CAboutBox;
class CMultiCast;
class CStatusPanel;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(CMultiCast* component, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Shows the tray icon when the desktop has a tray; false when it has none (the window is then
    // the only way to the program, and should be shown).
    bool ShowTrayIcon();
    CStatusPanel* Panel() const { return m_panel; }
    QMenu* TrayMenu() const { return m_trayMenu; }

signals:
    // "Exit" from a menu, or the window closed: the program should end.
    void ExitRequested();

public slots:
    void Open();
    void ShowAbout();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* Action(const QString& text, const char* objectName);
    void BuildMenus();
    void RequestExit();

    CStatusPanel* m_panel;
    QMenu* m_trayMenu;
    QSystemTrayIcon* m_tray = nullptr;
    CAboutBox* m_about = nullptr;
    bool m_exiting = false;
};

}  // namespace ztr::cast
