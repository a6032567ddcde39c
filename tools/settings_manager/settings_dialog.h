// The settings manager's window: Import..., Export... and Close. Each transfer first asks the user
// to close the main program while it runs (Retry or Cancel), then asks for the file. Its system
// menu (the window's context menu here, where the desktop owns the title bar's) holds the About
// box.
#pragma once

#include <QtWidgets/QDialog>

class QMenu;
class QPushButton;

namespace ztr::settings {

class CSettingsDialog : public QDialog {
public:
    explicit CSettingsDialog(QWidget* parent = nullptr);

    QPushButton* ImportButton() const { return m_import; }
    QPushButton* ExportButton() const { return m_export; }
    QMenu* SystemMenu() const { return m_systemMenu; }

    // A system-menu command: the About box for its command (the low four bits ignored).
    void OnSysCommand(int command);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // False when the user gave up (Cancel) while the main program runs.
    bool WaitMainProgramClosed();
    void OnExport();
    void OnImport();

    QPushButton* m_import = nullptr;
    QPushButton* m_export = nullptr;
    QMenu* m_systemMenu = nullptr;
};

}  // namespace ztr::settings
