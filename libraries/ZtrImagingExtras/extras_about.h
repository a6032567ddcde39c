// The library's about dialog, template 22000, which every block opens: the library's icon, the
// credits in a read-only box (the picture-file library's notice among them) and a button that
// shows the image operations' version dialog.
#pragma once

#include <string>

#include "platform/types.h"

namespace ztr::extras {

inline constexpr UINT kExtrasAboutIcon = 28005;

// The credits, every line ending in "\r\n".
std::string ExtrasAboutText();

// Registers the dialog as the library's template 22000.
void RegisterExtrasAboutDialog();

}  // namespace ztr::extras
