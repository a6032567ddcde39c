// The standard colour chooser of the filled frame's "Pick_color" command: opened fully expanded
// on the current colour with the block's sixteen custom colours, which it keeps. Shown on the GUI
// thread only.
#pragma once

#include "platform/types.h"

namespace ztr::extras {

inline constexpr int kFrameCustomColours = 16;

// True with *colour the chosen one (0x00BBGGRR) when the user confirms; false, nothing changed,
// otherwise.
using FrameColourChooser = bool (*)(HWND parent, COLORREF* colour, COLORREF* customColours);

bool ChooseFrameColour(HWND parent, COLORREF* colour, COLORREF* customColours);

// Puts another chooser in place of the dialog (the tests' stand-in for the user); NULL restores
// the dialog.
void SetFrameColourChooser(FrameColourChooser chooser);

}  // namespace ztr::extras
