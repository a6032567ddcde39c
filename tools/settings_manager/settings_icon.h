// The settings manager's icon (the program's window and its About box): a stack of settings
// records with an arrow, for a key carried to and from a file.
#pragma once

#include <QtGui/QIcon>

namespace ztr::settings {

QIcon SettingsManagerIcon();

}  // namespace ztr::settings
