// iplTranspose over every depth and layout: element (x, y, c) of the source region lands at
// (y, x, c) of the destination region; the destination's mask and a too small destination.
#include <gtest/gtest.h>

#include "image_fixture.h"
#include "media/ipl_transpose.h"

namespace {

using namespace ztr::ipl::testing;

TEST(Transpose, EveryDepthAndLayout) {
    struct Case {
        const char* name;
        Layout layout;
        int width, height;
    };
    const Case cases[] = {
        {"8u gray", {}, 13, 7},
        {"8u colour", {IPL_DEPTH_8U, 3}, 9, 5},
        {"8s colour, bottom-left", {IPL_DEPTH_8S, 3, IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_BL}, 4, 6},
        {"16s planar", {IPL_DEPTH_16S, 2, IPL_DATA_ORDER_PLANE}, 5, 3},
        {"32f four channels", {IPL_DEPTH_32F, 4}, 3, 8},
        {"1u packed bits", {IPL_DEPTH_1U}, 19, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image source = MakeImage(c.layout, c.width, c.height);
        FillPattern(*source, 3);
        Image target = MakeImage(c.layout, c.height, c.width);
        iplTranspose(source.get(), target.get());
        ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
        for (int ch = 0; ch < c.layout.channels; ++ch)
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    ASSERT_EQ(At(*target, y, x, ch), At(*source, x, y, ch))
                        << x << "," << y << "," << ch;
    }
}

TEST(Transpose, RegionsMasksAndRefusals) {
    iplSetErrMode(IPL_ErrModeSilent);
    Image source = MakeImage({}, 6, 4);
    FillPattern(*source, 1);
    // A 3 x 2 source region at (1, 1) into the top-left of a larger destination region.
    IplROI sourceRegion{0, 1, 1, 3, 2};
    source->roi = &sourceRegion;
    Image target = MakeImage({}, 5, 5);
    iplSet(target.get(), 99);
    Image mask = MakeImage({IPL_DEPTH_1U}, 5, 5);
    iplSet(mask.get(), 1);
    SetAt(*mask, 1, 2, 0, 0);  // keeps its own value
    target->maskROI = mask.get();
    iplTranspose(source.get(), target.get());
    target->maskROI = nullptr;
    source->roi = nullptr;
    ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool inside = x < 2 && y < 3;
            const double expected = !inside || (x == 1 && y == 2) ? 99 : At(*source, 1 + y, 1 + x);
            EXPECT_EQ(At(*target, x, y), expected) << x << "," << y;
        }

    struct Refusal {
        const char* name;
        Layout layout;
        int width, height;
        IPLStatus status;
    };
    const Refusal refusals[] = {
        {"too small", {}, 3, 6, IPL_StsBadArg},
        {"other depth", {IPL_DEPTH_16S}, 4, 6, IPL_BadDepth},
        {"other channels", {IPL_DEPTH_8U, 3}, 4, 6, IPL_BadNumChannels},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        Image wrong = MakeImage(r.layout, r.width, r.height);
        iplSetErrStatus(IPL_StsOk);
        iplTranspose(source.get(), wrong.get());
        EXPECT_EQ(iplGetErrStatus(), r.status);
        iplSetErrStatus(IPL_StsOk);
    }
}

}  // namespace
