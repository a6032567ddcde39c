// A function of two values applied element by element to two images of one format: every element
// (x, y, c) of the whole image (regions of interest are not looked at), values read and results
// stored with the first image's depth. Integer depths pass the results through `integer` (a double
// made an integer), floating point through `real`. A 1-bit image is left as it is.
#pragma once

#include "platform/ipl.h"

namespace ztr::imaging {

using PairToInteger = int (*)(double a, double b);
using PairToFloat = float (*)(double a, double b);

// a, b and dst have a's width, height, channel count and depth (the caller checked them); dst may
// be a itself.
void ApplyToPairs(const IplImage& a, const IplImage& b, IplImage& dst, PairToInteger integer,
                  PairToFloat real);

}  // namespace ztr::imaging
