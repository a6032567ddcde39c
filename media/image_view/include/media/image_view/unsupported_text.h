// The two red lines a display window shows in place of a picture it cannot draw.
#pragma once

#include "platform/types.h"

class QPainter;

namespace ztr::imageview {

// "Unsupported" over "Format", in red on a transparent background, each line centred across the
// client area and the pair centred down it; no coordinate is less than 0.
void DrawUnsupportedFormat(QPainter* painter, SIZE client);

}  // namespace ztr::imageview
