// The library's HSV to RGB conversion and the rotation's interpolation codes, in-process.
#include <gtest/gtest.h>

#include "hsv_to_rgb.h"
#include "rotate_block.h"

namespace {

TEST(HsvToRgb, SixSectorsRoundTheColourCircle) {
    struct Case {
        double h, s, v;
        double r, g, b;
    };
    const Case cases[] = {
        {0, 1, 1, 1, 0, 0},
        {120, 1, 1, 0, 1, 0},
        {240, 1, 1, 0, 0, 1},
        {60, 1, 1, 1, 1, 0},
        {300, 1, 1, 1, 0, 1},
        {30, 1, 1, 1, 0.5, 0},
        {77, 0, 0.5, 0.5, 0.5, 0.5},
        {180, 0.5, 0.8, 0.4, 0.8, 0.8},
        // A full turn is red again, a negative hue counts back from 360.
        {360, 1, 1, 1, 0, 0},
        {720, 1, 1, 1, 0, 0},
        {-60, 1, 1, 1, 0, 1},
        {-1e-17, 1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        double r = -1, g = -1, b = -1;
        ztr::extras::HsvToRgb(&r, &g, &b, c.h, c.s, c.v);
        EXPECT_NEAR(r, c.r, 1e-12);
        EXPECT_NEAR(g, c.g, 1e-12);
        EXPECT_NEAR(b, c.b, 1e-12);
    }
}

TEST(RotateInterpolationCode, ComboIndexAndSmoothEdge) {
    struct Case {
        int index;
        bool smooth;
        int code;
    };
    const Case cases[] = {{0, false, 0}, {1, false, 1}, {2, false, 2}, {2, true, 18},
                          {0, true, 16}, {7, false, 0}, {-1, true, 16}};
    for (const Case& c : cases)
        EXPECT_EQ(ztr::extras::RotateInterpolationCode(c.index, c.smooth), c.code)
            << c.index << " " << c.smooth;
}

}  // namespace
