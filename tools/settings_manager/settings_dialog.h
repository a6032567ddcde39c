// The settings manager's window: Import..., Export... and Close. Each transfer first asks the user
// to close the main program while it runs (Retry or Cancel), then asks for the file.
#pragma once

#include <QtWidgets/QDialog>

class QPushButton;

namespace ztr::settings {

class CSettingsDialog : public QDialog {
public:
    explicit CSettingsDialog(QWidget* parent = nullptr);

    QPushButton* ImportButton() const { return m_import; }
    QPushButton* ExportButton() const { return m_export; }

private:
    // False when the user gave up (Cancel) while the main program runs.
    bool WaitMainProgramClosed();
    void OnExport();
    void OnImport();

    QPushButton* m_import = nullptr;
    QPushButton* m_export = nullptr;
};

}  // namespace ztr::settings
