#include "media/hsv_to_rgb.h"

#include <cmath>

void ConvertHSVToRGB(double* r, double* g, double* b, double h, double s, double v) {
    if (s == 0.0) {
        *r = *g = *b = v;
        return;
    }
    const double hh = h / 60.0;
    const double i = std::floor(hh);
    const double f = hh - i;
    const double p = (1.0 - s) * v;
    const double q = (1.0 - s * f) * v;
    const double t = (1.0 - s * (1.0 - f)) * v;
    struct Rgb {
        double r, g, b;
    };
    Rgb out{v, p, q};  // the last sector, and any h beyond the six
    if (i == 0.0) {
        out = {v, t, p};
    } else if (i == 1.0) {
        out = {q, v, p};
    } else if (i == 2.0) {
        out = {p, v, t};
    } else if (i == 3.0) {
        out = {p, q, v};
    } else if (i == 4.0) {
        out = {t, p, v};
    }
    *r = out.r;
    *g = out.g;
    *b = out.b;
}
