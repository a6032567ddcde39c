// The folder-browse dialog that blocks open from a command parameter.
#pragma once

#include <string>

#include "platform/types.h"

// Opens a modal folder dialog titled `title`, owned by hWndOwner (a QWidget window, or NULL), with
// `current` selected. True, with the folder in *chosen, when the user picks one. Does nothing and
// answers false off the GUI thread or without a running application.
bool BrowseForFolder(HWND hWndOwner, const char* title, const std::string& current,
                     std::string* chosen);
