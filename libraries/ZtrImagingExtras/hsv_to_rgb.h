// The library's conversion of one colour from hue, saturation and value to red, green and blue.
#pragma once

namespace ztr::extras {

// Hue in degrees, taken round the colour circle (360 is red again, -60 magenta); saturation and
// value used as they come, nominally 0 to 1, and so are red, green and blue.
void HsvToRgb(double* red, double* green, double* blue, double hue, double saturation,
              double value);

}  // namespace ztr::extras
