// The colour models in both directions, in the depths and layouts they take, against OpenCV's
// conversions and the layer's own 16-bit hue rule (oracle_colour.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "oracle_fixture.h"

namespace ztr::ipl::testing {
namespace {

class ColourOracleTest : public OracleTest {};

enum Model { kHsv, kHls, kXyz, kLuv, kYuv, kYCrCb };

struct Conversion {
    void (*toModel)(IplImage*, IplImage*);
    void (*fromModel)(IplImage*, IplImage*);
    // Float values of each model channel span these ranges (OpenCV's float ranges).
    double low[3];
    double high[3];
};

const Conversion kConversions[] = {
    {iplRGB2HSV, iplHSV2RGB, {0, 0, 0}, {359.9, 1, 1}},
    {iplRGB2HLS, iplHLS2RGB, {0, 0, 0}, {359.9, 1, 1}},
    {iplRGB2XYZ, iplXYZ2RGB, {0, 0, 0}, {0.95, 1, 1.08}},
    {iplRGB2LUV, iplLUV2RGB, {0, -100, -100}, {100, 100, 100}},
    {iplRGB2YUV, iplYUV2RGB, {0, 0, 0}, {1, 1, 1}},
    {iplRGB2YCrCb, iplYCrCb2RGB, {0, 0, 0}, {1, 1, 1}},
};

// Integer images take the pattern over their range; float ones even steps across the ranges.
void FillFor(IplImage& image, int seed, const double* low, const double* high) {
    if (image.depth != IPL_DEPTH_32F) {
        FillPattern(image, seed);
        return;
    }
    int i = seed;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c, i += 7)
                SetAt(image, x, y, c, low[c] + (high[c] - low[c]) * ((i * 37) % 101) / 100.0);
}

TEST_F(ColourOracleTest, ModelsConvertBothWaysInEachDepthTheyTake) {
    struct Case {
        Model model;
        bool toModel;
        int depth;
        const char* sequence;  // of the RGB side
        int order = IPL_DATA_ORDER_PIXEL;
        std::optional<IplROI> roi = {};
    };
    const Case cases[] = {
        // 8-bit hue over the whole byte, in both directions.
        {kHsv, true, IPL_DEPTH_8U, "RGB"},
        {kHsv, false, IPL_DEPTH_8U, "BGR", IPL_DATA_ORDER_PLANE},
        {kHls, true, IPL_DEPTH_8U, "BGR", IPL_DATA_ORDER_PIXEL, IplROI{0, 2, 1, 6, 4}},
        {kHls, false, IPL_DEPTH_8U, "RGB"},
        // 16-bit hue over the whole range, through OpenCV's float conversion.
        {kHsv, true, IPL_DEPTH_16U, "BGR"},
        {kHsv, false, IPL_DEPTH_16U, "RGB", IPL_DATA_ORDER_PLANE},
        {kHls, true, IPL_DEPTH_16U, "RGB", IPL_DATA_ORDER_PIXEL, IplROI{0, 1, 0, 8, 5}},
        {kHls, false, IPL_DEPTH_16U, "BGR"},
        {kHsv, true, IPL_DEPTH_32F, "BGR"},
        {kHls, false, IPL_DEPTH_32F, "RGB"},
        {kXyz, true, IPL_DEPTH_8U, "BGR"},
        {kXyz, false, IPL_DEPTH_16U, "RGB", IPL_DATA_ORDER_PLANE},
        {kXyz, true, IPL_DEPTH_32F, "RGB", IPL_DATA_ORDER_PIXEL, IplROI{0, 3, 2, 5, 3}},
        {kXyz, false, IPL_DEPTH_32F, "BGR"},
        {kLuv, true, IPL_DEPTH_32F, "BGR"},
        {kLuv, false, IPL_DEPTH_32F, "RGB", IPL_DATA_ORDER_PLANE},
        {kYuv, true, IPL_DEPTH_16U, "BGR"},
        {kYuv, false, IPL_DEPTH_8U, "RGB"},
        {kYuv, false, IPL_DEPTH_32F, "BGR", IPL_DATA_ORDER_PIXEL, IplROI{0, 0, 1, 9, 4}},
        {kYCrCb, true, IPL_DEPTH_8U, "RGB", IPL_DATA_ORDER_PLANE},
        {kYCrCb, false, IPL_DEPTH_16U, "BGR"},
        {kYCrCb, true, IPL_DEPTH_32F, "BGR"},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(k);
        const Conversion& conversion = kConversions[c.model];
        const double unit[3] = {0, 0, 0};
        const double one[3] = {1, 1, 1};
        Image src = MakeImage({c.depth, 3, c.order, IPL_ORIGIN_TL, IPL_ALIGN_8BYTES}, 10, 6);
        Image dst = MakeImage({c.depth, 3}, 10, 6);
        IplImage& rgb = c.toModel ? *src : *dst;
        std::memcpy(rgb.channelSeq, c.sequence, 4);
        if (c.toModel)
            FillFor(*src, k, unit, one);
        else
            FillFor(*src, k, conversion.low, conversion.high);
        FillPattern(*dst, k + 1);
        Save(Prefix(k) + "src", *src);
        Save(Prefix(k) + "before", *dst);
        IplROI roi = c.roi.value_or(IplROI{});
        if (c.roi)
            src->roi = dst->roi = &roi;
        (c.toModel ? conversion.toModel : conversion.fromModel)(src.get(), dst.get());
        Facts facts{{"model", c.model},
                    {"to_model", c.toModel ? 1 : 0},
                    {"blue_first", c.sequence[0] == 'B' ? 1 : 0}};
        AddLayout(facts, "src", *src);
        AddLayout(facts, "dst", *dst);
        SaveFacts(CaseName(k), facts);
        src->roi = dst->roi = nullptr;
        Save(Prefix(k) + "out", *dst);
        ++k;
    }
    SaveCount(k);
    Check("colour.convert");
}

TEST_F(ColourOracleTest, SixteenBitHueTurnsOnceOverTheRangeAndComesBack) {
    // Blue-first: pure red, green and blue, then a colour of every channel.
    Image rgb = MakeImage({IPL_DEPTH_16U, 3}, 4, 1);
    Fill(*rgb, {0, 0, 65535, 0, 65535, 0, 65535, 0, 0, 1000, 30000, 52000});
    using Convert = void (*)(IplImage*, IplImage*);
    for (auto [to, from] :
         {std::pair<Convert, Convert>{iplRGB2HSV, iplHSV2RGB}, {iplRGB2HLS, iplHLS2RGB}}) {
        Image model = MakeImage({IPL_DEPTH_16U, 3}, 4, 1);
        Image back = MakeImage({IPL_DEPTH_16U, 3}, 4, 1);
        to(rgb.get(), model.get());
        from(model.get(), back.get());
        EXPECT_EQ(At(*model, 0, 0, 0), 0);
        EXPECT_EQ(At(*model, 1, 0, 0), 21845);  // a third of the turn
        EXPECT_EQ(At(*model, 2, 0, 0), 43691);
        // A hue step is 360/65536 degrees: half of one moves a channel by up to 3 of 65535.
        const std::vector<double> original = Elements(*rgb);
        const std::vector<double> returned = Elements(*back);
        for (std::size_t i = 0; i < original.size(); ++i)
            EXPECT_NEAR(returned[i], original[i], 3) << i;
    }
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(ColourOracleTest, FloatHueOutsideOneTurnIsTakenModuloTheTurn) {
    // Hue, then the hue of the same colour inside one turn; a hue that is no number is 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> hues[] = {{-1e30f, std::fmod(-1e30f, 360.0f) + 360.0f},
                                            {1e30f, std::fmod(1e30f, 360.0f)},
                                            {-90.0f, 270.0f},
                                            {720.0f + 45.0f, 45.0f},
                                            {nan, 0.0f},
                                            {-inf, 0.0f}};
    using Convert = void (*)(IplImage*, IplImage*);
    for (Convert from : {static_cast<Convert>(iplHSV2RGB), static_cast<Convert>(iplHLS2RGB)}) {
        Image model = MakeImage({IPL_DEPTH_32F, 3}, 6, 1);
        Image wrapped = MakeImage({IPL_DEPTH_32F, 3}, 6, 1);
        for (int x = 0; x < 6; ++x) {
            for (int c = 1; c < 3; ++c) {
                SetAt(*model, x, 0, c, 0.25 + 0.1 * c);
                SetAt(*wrapped, x, 0, c, 0.25 + 0.1 * c);
            }
            SetAt(*model, x, 0, 0, hues[x].first);
            SetAt(*wrapped, x, 0, 0, hues[x].second);
        }
        Image rgb = MakeImage({IPL_DEPTH_32F, 3}, 6, 1);
        Image expected = MakeImage({IPL_DEPTH_32F, 3}, 6, 1);
        iplSetErrStatus(IPL_StsOk);
        from(model.get(), rgb.get());
        from(wrapped.get(), expected.get());
        EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
        const std::vector<double> got = Elements(*rgb);
        const std::vector<double> want = Elements(*expected);
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-5) << i;
    }
}

TEST_F(ColourOracleTest, ModelsRefuseOtherDepthsAndChannelCounts) {
    struct Case {
        Layout layout;
        IPLStatus status;
    };
    const Case cases[] = {
        {{IPL_DEPTH_16S, 3}, IPL_BadDepth},
        {{IPL_DEPTH_8S, 3}, IPL_BadDepth},
        {{IPL_DEPTH_32S, 3}, IPL_BadDepth},
        {{IPL_DEPTH_16U, 3}, IPL_BadDepth},  // OpenCV's Luv has no 16-bit form
        {{IPL_DEPTH_8U, 1}, IPL_BadNumChannels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.depth);
        Image src = MakeImage(c.layout, 3, 2);
        Image dst = MakeImage(c.layout, 3, 2);
        FillPattern(*dst, 1);
        const std::vector<double> before = Elements(*dst);
        iplSetErrStatus(IPL_StsOk);
        if (c.layout.depth == IPL_DEPTH_16U)
            iplLUV2RGB(src.get(), dst.get());
        else
            iplHSV2RGB(src.get(), dst.get());
        EXPECT_EQ(iplGetErrStatus(), c.status);
        EXPECT_EQ(Elements(*dst), before);
    }
}

}  // namespace
}  // namespace ztr::ipl::testing
