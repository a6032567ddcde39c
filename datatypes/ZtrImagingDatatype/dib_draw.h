// Drawing a device-independent bitmap on a device context (a QPainter*): the stand-in for the
// device's bitmap-to-device call.
#pragma once

#include "image_format.h"

// Draws the part of the picture described by `bmi` and `bits` that starts at (xSrc, ySrc) and is
// width × height pixels (coordinates as the picture is seen: top-left origin, whichever way its
// rows lie in memory), clipped to the picture, with its top-left corner at (xDst, yDst) shifted by
// what the clipping cut off. 1-bit and 8-bit bitmaps use their colour tables, 24-bit ones are
// blue-green-red. Returns the number of picture rows drawn: 0 when the painter is NULL or not
// active, the bitmap is of another kind, or the rectangle misses the picture.
int DrawDib(HDC hdc, const ZTR_IMAGE_BITMAPINFO& bmi, const void* bits, int xSrc, int ySrc,
            int width, int height, int xDst, int yDst);
