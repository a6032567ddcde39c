// The registrar's windows: the start dialog with its two operations, and the folder choice that
// "Register FreeFrame Plugins" leads to.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QPushButton;

namespace ztr::freeframe_registrar {

inline constexpr char kTitle[] = "FreeFrame Plugins Registration Tool";

class StartDialog : public QDialog {
public:
    enum Choice { kNone = 0, kRegister = 1, kUnregister = 2 };

    explicit StartDialog(QWidget* parent = nullptr);
    Choice choice() const { return m_choice; }
    QPushButton* registerButton() const { return m_register; }
    QPushButton* unregisterButton() const { return m_unregister; }

private:
    Choice m_choice = kNone;
    QPushButton* m_register;
    QPushButton* m_unregister;
};

// What the program does after the start dialog, with the folder question and the notices
// handed in, so a test can answer them.
struct Interaction {
    std::function<QString()> chooseFolder;  // empty: cancelled
    std::function<void(const QString& title, const QString& text, bool error)> notify;
};

// Runs the chosen operation; the program's exit status (0 done or cancelled, 1 failed).
int RunChoice(StartDialog::Choice choice, const Interaction& interaction);

}  // namespace ztr::freeframe_registrar
