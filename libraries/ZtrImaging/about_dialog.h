// The library's about box, dialog 22000, which every block opens (the old base's about dialog):
// the library's icon, the credits in a read-only box and a button that shows the image
// operations' version dialog.
#pragma once

#include "platform/types.h"

inline constexpr UINT kQuorrinAboutDialog = 22000;
inline constexpr UINT kQuorrinAboutText = 22000;  // the read-only credits box
inline constexpr UINT kQuorrinIplButton = 22002;  // "About Intel IPL..."
inline constexpr UINT kQuorrinAboutIcon = 28005;

// The first line of the credits.
inline constexpr const char* kQuorrinTitleLine = "Zontara Basic Imaging Library";

// Registers the about box as the library's dialog 22000.
void ZtrRegisterQuorrinAboutDialog();
