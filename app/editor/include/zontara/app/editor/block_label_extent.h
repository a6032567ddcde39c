// How much room a block without an icon gives its label: the label's extent in the block font,
// by advance widths the program keeps rather than by the face a display happens to give for
// that font. A block's box, and so the points of the links saved from its pins, are then the
// same on every machine and in a program without a display, and a patch file written on one
// comes back unchanged from another.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace ztr {

// The text's width and height in pixels; the text is in the patch file's code page
// (Windows-1252), one byte a character.
SIZE BlockLabelExtent(std::string_view label);

}  // namespace ztr
