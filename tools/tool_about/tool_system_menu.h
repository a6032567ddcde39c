// The system menu of a small tool's window, which holds the tool's About item after a separator.
// The window opens it as its context menu.
#pragma once

#include <functional>

class QMenu;
class QWidget;

namespace ztr::tools {

// The About item's system command.
inline constexpr int kAboutCommand = 16;

// Whether a system command is the About item's; the low four bits are the system's own.
inline bool IsAboutCommand(int command) {
    return (command & 0xFFF0) == kAboutCommand;
}

// The menu `title` of `window` with the item `aboutItem`, which hands kAboutCommand to
// onSysCommand.
QMenu* MakeToolSystemMenu(QWidget* window, const char* title, const char* aboutItem,
                          std::function<void(int)> onSysCommand);

}  // namespace ztr::tools
