// Reading one element of an image for the scripting twin.
#pragma once

#include "platform/automation.h"
#include "platform/ipl.h"

// The element at memory row `row`, column `col`, channel `channel` of an image with data (the
// caller has checked that they lie inside it), found through the image's own layout: interleaved
// or one plane a channel, bits packed most significant first. VT_BOOL for 1 bit, VT_I4 for the
// integer depths (signed or not as the depth says), VT_R8 for float; E_FAIL for another depth.
HRESULT ReadImagePixel(const IplImage& image, int row, int col, int channel, VARIANT* pVal);
