#include "media/image_view/display_geometry.h"

#include <gtest/gtest.h>

namespace {

using ztr::imageview::DisplayToSource;
using ztr::imageview::Scaling;
using ztr::imageview::ScalingFor;
using ztr::imageview::SourceToDisplay;
using ztr::imageview::ZoomedDisplaySize;

TEST(DisplayGeometry, ZoomModesGiveTheirDisplaySizes) {
    struct Case {
        int mode;
        SIZE source;
        SIZE display;
    };
    const Case cases[] = {
        {1, {321, 241}, {80, 60}},   {2, {321, 241}, {160, 120}},  {3, {321, 241}, {321, 241}},
        {4, {320, 240}, {640, 480}}, {5, {320, 240}, {1280, 960}}, {0, {320, 240}, {320, 240}},
        {1, {3, 2}, {1, 1}},
    };
    for (const Case& c : cases) {
        const SIZE got = ZoomedDisplaySize(c.mode, c.source);
        EXPECT_EQ(got.cx, c.display.cx) << "mode " << c.mode;
        EXPECT_EQ(got.cy, c.display.cy) << "mode " << c.mode;
    }
}

TEST(DisplayGeometry, ScalingFollowsBothDirections) {
    struct Case {
        SIZE display;
        Scaling scaling;
    };
    const SIZE source{64, 48};
    const Case cases[] = {
        {{64, 48}, Scaling::Resize},   {{128, 96}, Scaling::Zoom},   {{65, 49}, Scaling::Zoom},
        {{32, 24}, Scaling::Decimate}, {{128, 24}, Scaling::Resize}, {{64, 96}, Scaling::Resize},
        {{63, 48}, Scaling::Resize},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScalingFor(c.display, source), c.scaling) << c.display.cx << "x" << c.display.cy;
}

TEST(DisplayGeometry, ClientPointsMapToImagePixelsAndBack) {
    const POINT source = DisplayToSource({100, 50}, {320, 240}, {640, 480});
    EXPECT_EQ(source.x, 200);
    EXPECT_EQ(source.y, 100);
    const POINT back = SourceToDisplay({200, 100}, {640, 480}, {320, 240});
    EXPECT_EQ(back.x, 100);
    EXPECT_EQ(back.y, 50);
    const POINT none = DisplayToSource({5, 5}, {0, 0}, {640, 480});
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

}  // namespace
