#include "hsv_to_rgb.h"

#include <cmath>

#include "media/hsv_to_rgb.h"

namespace ztr::extras {

void HsvToRgb(double* red, double* green, double* blue, double hue, double saturation,
              double value) {
    // The six-sector conversion puts every hue outside 0..360 in its last sector, which makes a
    // full turn (360) magenta instead of red: the hue is brought round the circle first.
    double turned = std::fmod(hue, 360.0);
    if (turned < 0.0) {
        turned += 360.0;
    }
    if (turned >= 360.0) {  // a tiny negative hue lands exactly on 360 after the addition
        turned = 0.0;
    }
    ConvertHSVToRGB(red, green, blue, turned, saturation, value);
}

}  // namespace ztr::extras
