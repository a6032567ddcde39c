// The icons of the frame's commands, as its menus and tool bars show them, and the program's own
// icon. They are drawn here rather than loaded, so they scale to any size a style asks for.
#pragma once

#include <QtGui/QIcon>

#include "platform/types.h"

namespace ztr {

// The icon of a command; a null icon for a command that has none.
QIcon CommandIcon(UINT nCommand);
// The program's icon: the main window's, the tray's and the About box's.
QIcon ProgramIcon();

}  // namespace ztr
