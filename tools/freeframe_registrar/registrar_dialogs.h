// The registrar as a user meets it: the start dialog with its two operations, then the main
// dialog ("Register FreeFrame Plugins") or the removal of the setting ("Unegister FreeFrame
// Plugins") with its notice. The program runs it on its own, the main program from its Tools
// menu.
#pragma once

#include <QDialog>
#include <functional>
#include <span>

#include "registrar_dialog.h"

class QMenu;
class QPushButton;

namespace ztr::freeframe_registrar {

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

// Opens the start dialog on `parent` (none: on its own) and runs the operation chosen there; all
// its windows are window modal and go when closed. `done` gets the status once the last of them
// has closed: 0 done or cancelled, 1 failed.
void OpenRegistrar(QWidget* parent, const CRegistrarDialog::Places& places,
                   std::function<void(int status)> done);

// The object name of the Tools menu's command that opens the registrar.
inline constexpr const char* kFreeFrameRegistrarCommand = "ZtrFreeFrameRegistrar";

// Adds "&FreeFrame Plugins Registration..." to every "&Tools" menu of the frame's menu sets.
void AddFreeFrameRegistrarCommand(QWidget& frame, std::span<QMenu* const> frameMenus,
                                  std::span<QMenu* const> patchMenus);

}  // namespace ztr::freeframe_registrar
