// The standard colour chooser of the blocks' colour commands: modal, opened on the initial colour
// with the full chooser and the block's sixteen custom colours, which it keeps. Always shown on
// the GUI thread: a call from another thread waits there until the user closes it.
#pragma once

#include "platform/types.h"

namespace ztr::analysis {

inline constexpr int kCustomColours = 16;

// True with *colour the chosen one when the user confirms; false (nothing changed) otherwise.
using ColourChooserFn = bool (*)(COLORREF* colour, COLORREF* customColours);

bool ChooseColour(COLORREF* colour, COLORREF* customColours);

// Puts another chooser in place of the dialog (the tests' stand-in for the user); NULL restores
// the dialog.
void SetColourChooser(ColourChooserFn chooser);

// The channel values of a COLORREF (0x00BBGGRR).
inline int RedOf(COLORREF c) {
    return static_cast<int>(c & 0xFF);
}
inline int GreenOf(COLORREF c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
inline int BlueOf(COLORREF c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
// The drawing value of a colour: packed blue + 256 green + 65536 red for three channels (the
// order of a BGR picture), the integer mean of the three for one channel.
inline int DrawValueOf(COLORREF c, bool threeChannels) {
    return threeChannels ? BlueOf(c) + 256 * GreenOf(c) + 65536 * RedOf(c)
                         : (RedOf(c) + GreenOf(c) + BlueOf(c)) / 3;
}

}  // namespace ztr::analysis
