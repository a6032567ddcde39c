// How a frame of a colour model becomes the blue-green-red picture a display draws.
#pragma once

#include "platform/ipl.h"
#include "zontara/datatypes/imaging.h"

namespace ztr::imageview {

using ColourConversion = void (*)(IplImage* from, IplImage* to);

// The image library's conversion to RGB for HSV, HLS, XYZ, YUV, YCrCb and LUV (its RGB pictures
// are stored blue-green-red); a red-blue swap for RGB; neither for any other model, which has no
// conversion of its own (blue-green-red and grey need none, YCC and undefined ones have none).
struct BgrConversion {
    ColourConversion convert = nullptr;
    bool swap = false;

    bool Converts() const { return swap || convert != nullptr; }
};

BgrConversion BgrConversionFor(ZTR_IMAGE_COLOR_MODEL model);

}  // namespace ztr::imageview
