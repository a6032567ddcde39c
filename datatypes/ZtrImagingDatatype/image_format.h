// How init data becomes an image: the names handed to the image library for each colour model,
// the depth names of the info text, the info text itself and the display header.
#pragma once

#include <string>

#include "platform/ipl.h"
#include "zontara/datatypes/imaging.h"

// The display header: a bitmap header followed by room for 256 colour-table entries.
struct ZTR_IMAGE_BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};
static_assert(sizeof(ZTR_IMAGE_BITMAPINFO) == 1064);

struct ImageNames {
    const char* colorModel;  // NULL for ZTR_IMAGE_UNDEFINED
    const char* channelSeq;
};

// The names for the colour model; false for a value outside the enumeration.
bool ImageNamesOf(ZTR_IMAGE_COLOR_MODEL model, ImageNames* names);

// "8-bit unsigned" and the others; "" for an unknown depth.
const char* ImageDepthName(int depth);

// The three-line description of an initialised image.
std::string ImageInfoText(const ZTR_IMAGE_INIT_DATA& initData, const ImageNames& names);

// Fills *bmi for an image that can be shown as a device-independent bitmap and returns true;
// returns false, with *bmi all zero, for any other.
bool BuildDisplayHeader(const ZTR_IMAGE_INIT_DATA& initData, const IplImage& image,
                        ZTR_IMAGE_BITMAPINFO* bmi);
