// Comparisons and the bitwise operations with a value, in every depth and layout they take,
// against the numpy/OpenCV oracle (oracle_logic.py).
#include <gtest/gtest.h>

#include <optional>

#include "oracle_fixture.h"

namespace ztr::ipl::testing {
namespace {

class LogicOracleTest : public OracleTest {};

enum Relation { kGreater, kLess, kEqual };

void Compare(Relation relation, IplImage* a, IplImage* b, IplImage* dst) {
    switch (relation) {
        case kGreater:
            iplGreater(a, b, dst);
            break;
        case kLess:
            iplLess(a, b, dst);
            break;
        case kEqual:
            iplEqual(a, b, dst);
            break;
    }
}

TEST_F(LogicOracleTest, ComparisonsGiveMasksOfEveryDepthElementOrWholePixel) {
    struct Case {
        Layout sources;
        int maskDepth;
        int maskChannels;
        Relation relation;
        std::optional<IplROI> roi;  // on both sources and the mask
    };
    const Layout planar{IPL_DEPTH_16S, 3, IPL_DATA_ORDER_PLANE};
    const Case cases[] = {
        {{IPL_DEPTH_8U}, IPL_DEPTH_1U, 1, kGreater, {}},
        {{IPL_DEPTH_8S}, IPL_DEPTH_1U, 1, kLess, {}},
        {{IPL_DEPTH_16U, 1, IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_BL}, IPL_DEPTH_8U, 1, kEqual, {}},
        {{IPL_DEPTH_16S}, IPL_DEPTH_1U, 1, kEqual, IplROI{0, 3, 1, 9, 4}},
        {{IPL_DEPTH_32S, 1, IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_TL, IPL_ALIGN_8BYTES},
         IPL_DEPTH_8U,
         1,
         kGreater,
         {}},
        {{IPL_DEPTH_32F}, IPL_DEPTH_1U, 1, kLess, IplROI{0, 1, 2, 10, 3}},
        {{IPL_DEPTH_1U}, IPL_DEPTH_1U, 1, kGreater, {}},
        // Colour sources into a one-channel mask: the relation of whole pixels.
        {{IPL_DEPTH_8U, 3}, IPL_DEPTH_1U, 1, kEqual, {}},
        {{IPL_DEPTH_32F, 3}, IPL_DEPTH_8U, 1, kGreater, {}},
        {planar, IPL_DEPTH_1U, 1, kLess, IplROI{0, 2, 1, 8, 4}},
        // Element by element into as many channels.
        {{IPL_DEPTH_8S, 3}, IPL_DEPTH_8U, 3, kGreater, {}},
        {planar, IPL_DEPTH_8U, 3, kEqual, {}},
        // One channel of interest of each.
        {{IPL_DEPTH_16U, 3}, IPL_DEPTH_1U, 1, kLess, IplROI{2, 1, 1, 11, 4}},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(k);
        Image a = MakeImage(c.sources, 13, 6);
        Image b = MakeImage(c.sources, 13, 6);
        Image mask = MakeImage({c.maskDepth, c.maskChannels}, 13, 6);
        FillPattern(*a, 3 * k);
        FillPattern(*b, 3 * k + 1);
        FillPattern(*mask, 3 * k + 2);
        // Equal elements and, on the colour cases, some pixels equal in one channel only.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 13; ++x)
                for (int ch = 0; ch < c.sources.channels; ++ch)
                    if ((x + 2 * y + ch) % 3 == 0 || (x + y) % 4 == 0)
                        SetAt(*b, x, y, ch, At(*a, x, y, ch));
        Save(Prefix(k) + "a", *a);
        Save(Prefix(k) + "b", *b);
        Save(Prefix(k) + "before", *mask);
        IplROI roi = c.roi.value_or(IplROI{});
        IplROI maskRoi{0, roi.xOffset, roi.yOffset, roi.width, roi.height};
        if (c.roi) {
            a->roi = b->roi = &roi;
            mask->roi = &maskRoi;
        }
        Compare(c.relation, a.get(), b.get(), mask.get());
        Facts facts{{"relation", c.relation}};
        AddLayout(facts, "a", *a);
        AddLayout(facts, "mask", *mask);
        SaveFacts(CaseName(k), facts);
        a->roi = b->roi = mask->roi = nullptr;
        Save(Prefix(k) + "out", *mask);
        ++k;
    }
    SaveCount(k);
    Check("logic.compare");
}

TEST_F(LogicOracleTest, ComparisonsRefuseFloatMasksAndUnevenChannels) {
    Image a = MakeImage({IPL_DEPTH_8U, 3}, 4, 3);
    Image b = MakeImage({IPL_DEPTH_8U, 3}, 4, 3);
    Image floatMask = MakeImage({IPL_DEPTH_32F}, 4, 3);
    Image twoChannels = MakeImage({IPL_DEPTH_8U, 2}, 4, 3);
    Image grey = MakeImage({IPL_DEPTH_8U}, 4, 3);
    iplEqual(a.get(), b.get(), floatMask.get());
    EXPECT_EQ(iplGetErrStatus(), IPL_BadDepth);
    iplSetErrStatus(IPL_StsOk);
    iplEqual(a.get(), b.get(), twoChannels.get());
    EXPECT_EQ(iplGetErrStatus(), IPL_BadNumChannels);
    iplSetErrStatus(IPL_StsOk);
    iplLess(a.get(), grey.get(), grey.get());
    EXPECT_EQ(iplGetErrStatus(), IPL_BadNumChannels);
    EXPECT_EQ(Elements(*floatMask), std::vector<double>(12, 0.0));
}

TEST_F(LogicOracleTest, BitwiseValuesActWithTheirLowBitsInEveryIntegerDepth) {
    struct Case {
        Layout layout;
        unsigned value;
        bool orNotAnd;
        std::optional<IplROI> roi;
    };
    const Case cases[] = {
        {{IPL_DEPTH_8U}, 0x1234560Fu, false, {}},
        {{IPL_DEPTH_8S}, 0xF0u, false, {}},  // OpenCV would saturate 240 to 127
        {{IPL_DEPTH_8S}, 0x81u, true, {}},
        {{IPL_DEPTH_16U, 3}, 0xABCD00F0u, true, IplROI{2, 1, 1, 6, 3}},
        {{IPL_DEPTH_16S, 3, IPL_DATA_ORDER_PLANE}, 0xFFFF8001u, false, {}},
        {{IPL_DEPTH_16S}, 0x0000C0DEu, true, IplROI{0, 2, 0, 7, 4}},
        {{IPL_DEPTH_32S, 1, IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_BL}, 0x80000001u, false, {}},
        {{IPL_DEPTH_32S}, 0x7FFF0000u, true, {}},
        {{IPL_DEPTH_1U}, 0xFFFFFFFEu, false, IplROI{0, 3, 1, 6, 3}},  // bit 0 clear: all clear
        {{IPL_DEPTH_1U, 3, IPL_DATA_ORDER_PLANE}, 1u, true, IplROI{3, 1, 0, 8, 4}},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(k);
        Image src = MakeImage(c.layout, 11, 5);
        Image dst = MakeImage(c.layout, 11, 5);
        FillPattern(*src, 2 * k);
        FillPattern(*dst, 2 * k + 1);
        Save(Prefix(k) + "src", *src);
        Save(Prefix(k) + "before", *dst);
        IplROI roi = c.roi.value_or(IplROI{});
        if (c.roi)
            src->roi = dst->roi = &roi;
        if (c.orNotAnd)
            iplOrS(src.get(), dst.get(), c.value);
        else
            iplAndS(src.get(), dst.get(), c.value);
        Facts facts{{"value", c.value}, {"or", c.orNotAnd ? 1 : 0}};
        AddLayout(facts, "src", *src);
        AddLayout(facts, "dst", *dst);
        SaveFacts(CaseName(k), facts);
        src->roi = dst->roi = nullptr;
        Save(Prefix(k) + "out", *dst);
        ++k;
    }
    SaveCount(k);
    Check("logic.bitwise_value");

    Image floating = MakeImage({IPL_DEPTH_32F}, 3, 2);
    iplOrS(floating.get(), floating.get(), 1u);
    EXPECT_EQ(iplGetErrStatus(), IPL_BadDepth);
}

}  // namespace
}  // namespace ztr::ipl::testing
