// A decoded picture brought to one of the three layouts the image outputs take, once, right after
// it is read, so that sending it is a plain copy of rows: 1 bit a pixel for black-and-white
// pictures (a set bit white), 8-bit grey levels, or 24-bit blue-green-red.
//
// A palette picture is read through its palette: its pixels are colours, not the indices the file
// stores them as. Where every colour of the palette is a grey level it gives those grey levels;
// otherwise it gives its colours. Any other picture of more than 8 bits a pixel (16-bit packed
// colour, 32 bits with or without alpha) gives its colours; the alpha is dropped.
// Only for files whose FreeImage header is included: called under the picture-library lock.
#pragma once

#include <FreeImage.h>

namespace ztr::extras {

// `bitmap` (FIT_BITMAP) itself when it already has its layout; otherwise a new bitmap of it, which
// the caller owns as it owns `bitmap`; NULL when that cannot be made.
FIBITMAP* ToOutputLayout(FIBITMAP* bitmap);

}  // namespace ztr::extras
