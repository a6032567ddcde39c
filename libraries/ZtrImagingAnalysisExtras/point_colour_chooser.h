// The colour chooser of the point drawing block's "Set_Color" command: modal, opened fully
// expanded on the chosen colour with the block's sixteen custom colours, which it keeps. Shown on
// the GUI thread only.
#pragma once

#include "platform/types.h"

namespace ztr::analysisextras {

inline constexpr int kCustomColours = 16;

// True with *colour the chosen one (0x00BBGGRR) when the user confirms; false, nothing changed,
// otherwise. The custom colours are edited in place either way.
bool ChoosePointColour(COLORREF* colour, COLORREF* customColours);

}  // namespace ztr::analysisextras
