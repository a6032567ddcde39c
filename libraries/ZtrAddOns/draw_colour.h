// The drawing blocks' colour: picked by the user in the colour chooser, or set by the patch as
// three fractions, and turned into the value the drawing operations take for the image's number
// of channels. The picked colour and the fractions travel in the blocks' 96-byte private data.
#pragma once

#include <array>
#include <cstddef>

#include "platform/types.h"

namespace ztr::addons {

inline constexpr int kCustomColours = 16;
inline constexpr std::size_t kDrawPrivateDataSize = 96;

struct DrawColourRecord {
    COLORREF userColour = 255;  // 0x00BBGGRR: pure red
    std::array<COLORREF, kCustomColours> customColours{};
    std::array<double, 3> fractions{};  // R, G, B
};

// The record as its 96 bytes (little-endian; the 4 bytes after the custom colours are zero), and
// back (those 4 bytes ignored).
void StoreDrawRecord(const DrawColourRecord& record, BYTE* bytes);
DrawColourRecord LoadDrawRecord(const BYTE* bytes);

// The drawing value. Selection 0: the user colour, its channels' integer mean for one channel,
// else 65536 R + 256 G + B. Selection 1: the fractions of 255, their mean for one channel, else
// packed as the user colour is, each channel's truncation masked to 8 bits.
int DrawValue(int selection, COLORREF userColour, const std::array<double, 3>& fractions,
              int channels);

// The colour chooser, modal on the GUI thread: true with *colour the chosen one when the user
// confirms; the custom colours are updated in place either way.
using ColourChooserFn = bool (*)(COLORREF* colour, COLORREF* customColours);
bool ChooseDrawColour(COLORREF* colour, COLORREF* customColours);
// Puts another chooser in place of the dialog (the tests' stand-in for the user); NULL restores
// the dialog.
void SetDrawColourChooser(ColourChooserFn chooser);

}  // namespace ztr::addons
