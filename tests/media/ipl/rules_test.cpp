// Tables of the layer's rules on small images: saturation, rounding, regions with channel of
// interest and mask, 1-bit and planar layouts, origins, and bad arguments as statuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "image_fixture.h"

namespace ztr::ipl::testing {
namespace {

class RulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        iplSetErrMode(IPL_ErrModeSilent);
        iplSetErrStatus(IPL_StsOk);
    }
};

// One element in, one element out.
double Unary(int depth, double a, const std::function<void(IplImage*, IplImage*)>& op) {
    Image src = MakeImage({depth}, 1, 1);
    Image dst = MakeImage({depth}, 1, 1);
    SetAt(*src, 0, 0, 0, a);
    op(src.get(), dst.get());
    return At(*dst, 0, 0);
}

double Binary(int depth, double a, double b,
              const std::function<void(IplImage*, IplImage*, IplImage*)>& op) {
    Image srcA = MakeImage({depth}, 1, 1);
    Image srcB = MakeImage({depth}, 1, 1);
    Image dst = MakeImage({depth}, 1, 1);
    SetAt(*srcA, 0, 0, 0, a);
    SetAt(*srcB, 0, 0, 0, b);
    op(srcA.get(), srcB.get(), dst.get());
    return At(*dst, 0, 0);
}

TEST_F(RulesTest, IntegerArithmeticSaturatesAtTheDepthsLimits) {
    struct Case {
        int depth;
        double a;
        double b;
        double sum;
        double difference;
        double product;
    };
    const Case cases[] = {
        {IPL_DEPTH_8U, 200, 100, 255, 100, 255},
        {IPL_DEPTH_8U, 100, 200, 255, 0, 255},
        {IPL_DEPTH_8S, 100, -100, 0, 127, -128},
        {IPL_DEPTH_8S, -100, 100, 0, -128, -128},
        {IPL_DEPTH_16U, 60000, 10000, 65535, 50000, 65535},
        {IPL_DEPTH_16S, -30000, 10000, -20000, -32768, -32768},
        {IPL_DEPTH_32S, 2147483000, 1000, 2147483647, 2147482000, 2147483647},
        {IPL_DEPTH_32F, 1e30, 1e30, 2e30, 0, std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "depth " << c.depth << " a " << c.a << " b " << c.b);
        EXPECT_FLOAT_EQ(Binary(c.depth, c.a, c.b, iplAdd), c.sum);
        EXPECT_FLOAT_EQ(Binary(c.depth, c.a, c.b, iplSubtract), c.difference);
        EXPECT_FLOAT_EQ(Binary(c.depth, c.a, c.b, iplMultiply), c.product);
    }
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(RulesTest, ScalarOperationsSaturateAndFlip) {
    using namespace std::placeholders;
    EXPECT_EQ(Unary(IPL_DEPTH_8U, 250, std::bind(iplAddS, _1, _2, 10)), 255);
    EXPECT_EQ(Unary(IPL_DEPTH_8U, 5, std::bind(iplSubtractS, _1, _2, 10, FALSE)), 0);
    EXPECT_EQ(Unary(IPL_DEPTH_8U, 5, std::bind(iplSubtractS, _1, _2, 10, TRUE)), 5);
    EXPECT_EQ(Unary(IPL_DEPTH_8S, -100, std::bind(iplSubtractS, _1, _2, 100, TRUE)), 127);
    EXPECT_EQ(Unary(IPL_DEPTH_16S, 300, std::bind(iplMultiplyS, _1, _2, 200)), 32767);
    EXPECT_EQ(Unary(IPL_DEPTH_8S, -128, iplAbs), 127);
    EXPECT_EQ(Unary(IPL_DEPTH_8U, 16, iplSquare), 255);
    EXPECT_FLOAT_EQ(Unary(IPL_DEPTH_32F, 1.5, std::bind(iplSubtractSFP, _1, _2, 4.0f, TRUE)), 2.5);
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(RulesTest, ScaledProductsDivideByTheDepthsMaximumRoundingToNearest) {
    using namespace std::placeholders;
    struct Case {
        int depth;
        double a;
        int value;
        double expected;
    };
    const Case cases[] = {
        {IPL_DEPTH_8U, 255, 255, 255}, {IPL_DEPTH_8U, 100, 128, 50},
        {IPL_DEPTH_8U, 200, 200, 157}, {IPL_DEPTH_8U, 1, 127, 0},
        {IPL_DEPTH_8U, 1, 128, 1},     {IPL_DEPTH_16U, 65535, 32768, 32768},
        {IPL_DEPTH_16U, 3, 10922, 0},  {IPL_DEPTH_16U, 3, 10923, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " x " << c.value);
        EXPECT_EQ(Unary(c.depth, c.a, std::bind(iplMultiplySScale, _1, _2, c.value)), c.expected);
        Image b = MakeImage({c.depth}, 1, 1);
        SetAt(*b, 0, 0, 0, c.value);
        EXPECT_EQ(Binary(c.depth, c.a, c.value,
                         [](IplImage* x, IplImage* y, IplImage* d) { iplMultiplyScale(x, y, d); }),
                  c.expected);
    }
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(RulesTest, DepthConversionsSaturateAndRound) {
    struct Case {
        int from;
        int to;
        double value;
        double expected;
    };
    const Case cases[] = {
        {IPL_DEPTH_32F, IPL_DEPTH_8U, 2.4, 2},     {IPL_DEPTH_32F, IPL_DEPTH_8U, 2.6, 3},
        {IPL_DEPTH_32F, IPL_DEPTH_8U, -7, 0},      {IPL_DEPTH_32F, IPL_DEPTH_8U, 300, 255},
        {IPL_DEPTH_16S, IPL_DEPTH_8S, -300, -128}, {IPL_DEPTH_8S, IPL_DEPTH_8U, -5, 0},
        {IPL_DEPTH_16U, IPL_DEPTH_8U, 256, 255},   {IPL_DEPTH_8U, IPL_DEPTH_1U, 3, 1},
        {IPL_DEPTH_1U, IPL_DEPTH_8U, 1, 255},      {IPL_DEPTH_1U, IPL_DEPTH_16S, 1, 32767},
        {IPL_DEPTH_1U, IPL_DEPTH_32F, 1, 1},       {IPL_DEPTH_8U, IPL_DEPTH_1U, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " " << c.value);
        Image src = MakeImage({c.from}, 1, 1);
        Image dst = MakeImage({c.to}, 1, 1);
        SetAt(*src, 0, 0, 0, c.value);
        iplConvert(src.get(), dst.get());
        EXPECT_EQ(At(*dst, 0, 0), c.expected);
    }
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(RulesTest, ScalingMapsRangesAndBitonalValuesLinearly) {
    Image src = MakeImage({IPL_DEPTH_8U}, 2, 1);
    Image wide = MakeImage({IPL_DEPTH_16U}, 2, 1);
    Fill(*src, {0, 255});
    iplScale(src.get(), wide.get());
    EXPECT_EQ(Elements(*wide), (std::vector<double>{0, 65535}));

    Image bits = MakeImage({IPL_DEPTH_1U}, 2, 1);
    Image grey = MakeImage({IPL_DEPTH_16S}, 2, 1);
    Fill(*bits, {0, 1});
    iplBitonalToGray(bits.get(), grey.get(), -5, 1000);
    EXPECT_EQ(Elements(*grey), (std::vector<double>{-5, 1000}));

    Image colour = MakeImage({IPL_DEPTH_8U, 3}, 1, 1);  // channel sequence BGR
    Image one = MakeImage({IPL_DEPTH_8U}, 1, 1);
    Fill(*one, {200});
    iplGrayToColor(one.get(), colour.get(), 1.0f, 0.5f, 2.0f);
    EXPECT_EQ(Elements(*colour), (std::vector<double>{255, 100, 200}));
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(RulesTest, ReduceBitsSpreadsEvenStepsOverTheDestinationsRange) {
    struct Case {
        int from;
        int to;
        int levels;
        double value;
        double expected;
    };
    const Case cases[] = {
        {IPL_DEPTH_8U, IPL_DEPTH_1U, 2, 127, 0},        {IPL_DEPTH_8U, IPL_DEPTH_1U, 2, 128, 1},
        {IPL_DEPTH_8U, IPL_DEPTH_8U, 4, 42, 0},         {IPL_DEPTH_8U, IPL_DEPTH_8U, 4, 43, 85},
        {IPL_DEPTH_8U, IPL_DEPTH_8U, 4, 128, 170},      {IPL_DEPTH_8U, IPL_DEPTH_8U, 4, 255, 255},
        {IPL_DEPTH_16U, IPL_DEPTH_8U, 256, 65535, 255}, {IPL_DEPTH_16S, IPL_DEPTH_8S, 2, -1, -128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " in " << c.levels << " levels");
        Image src = MakeImage({c.from}, 1, 1);
        Image dst = MakeImage({c.to}, 1, 1);
        SetAt(*src, 0, 0, 0, c.value);
        iplReduceBits(src.get(), dst.get(), 0, IPL_DITHER_NONE, c.levels);
        EXPECT_EQ(At(*dst, 0, 0), c.expected);
    }
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);

    // A flat grey of 100 in two levels: dithering keeps its share of set pixels (100/255).
    Image grey = MakeImage({IPL_DEPTH_8U}, 16, 16);
    iplSet(grey.get(), 100);
    for (int dither : {IPL_DITHER_FS, IPL_DITHER_JJH, IPL_DITHER_STUCKEY, IPL_DITHER_BAYER}) {
        SCOPED_TRACE(dither);
        Image bits = MakeImage({IPL_DEPTH_1U}, 16, 16);
        iplReduceBits(grey.get(), bits.get(), 0, dither, 2);
        double set = 0;
        for (double v : Elements(*bits))
            set += v;
        if (dither == IPL_DITHER_BAYER)
            EXPECT_EQ(set, 96);  // the pattern's cells 10 to 15 of 16
        else
            EXPECT_NEAR(set, 256 * 100 / 255.0, 4);
    }
    Image wider = MakeImage({IPL_DEPTH_16U}, 16, 16);
    iplReduceBits(grey.get(), wider.get(), 0, IPL_DITHER_NONE, 2);
    EXPECT_EQ(iplGetErrStatus(), IPL_BadDepth);
    iplReduceBits(grey.get(), grey.get(), 0, IPL_DITHER_NONE, 1);
    EXPECT_EQ(iplGetErrStatus(), IPL_StsBadArg);
}

TEST_F(RulesTest, ColourModelsReadTheChannelOrderFromTheChannelSequence) {
    for (const char* sequence : {"BGR", "RGB"}) {
        SCOPED_TRACE(sequence);
        Image rgb = MakeImage({IPL_DEPTH_8U, 3}, 1, 1);
        Image hsv = MakeImage({IPL_DEPTH_8U, 3}, 1, 1);
        std::memcpy(rgb->channelSeq, sequence, 4);
        Fill(*rgb,
             sequence[0] == 'B' ? std::vector<double>{0, 0, 255} : std::vector<double>{255, 0, 0});
        iplRGB2HSV(rgb.get(), hsv.get());
        EXPECT_EQ(Elements(*hsv), (std::vector<double>{0, 255, 255}));  // pure red
        Image grey = MakeImage({IPL_DEPTH_8U}, 1, 1);
        iplColorToGray(rgb.get(), grey.get());
        EXPECT_EQ(At(*grey, 0, 0), 54);  // 0.212671 x 255
    }
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(RulesTest, ThresholdTakesTheDestinationsExtremes) {
    struct Case {
        int from;
        int to;
        double value;
        int threshold;
        double expected;
    };
    const Case cases[] = {
        {IPL_DEPTH_8U, IPL_DEPTH_8U, 10, 10, 255},
        {IPL_DEPTH_8U, IPL_DEPTH_8U, 9, 10, 0},
        {IPL_DEPTH_8S, IPL_DEPTH_8S, -3, -2, -128},
        {IPL_DEPTH_16S, IPL_DEPTH_16S, 0, 0, 32767},
        {IPL_DEPTH_16U, IPL_DEPTH_1U, 1000, 999, 1},
        {IPL_DEPTH_8U, IPL_DEPTH_1U, 5, 6, 0},
        {IPL_DEPTH_8U, IPL_DEPTH_8U, 255, 256, 0},
        {IPL_DEPTH_32S, IPL_DEPTH_32S, 1, 1, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " vs " << c.threshold);
        Image src = MakeImage({c.from}, 1, 1);
        Image dst = MakeImage({c.to}, 1, 1);
        SetAt(*src, 0, 0, 0, c.value);
        iplThreshold(src.get(), dst.get(), c.threshold);
        EXPECT_EQ(At(*dst, 0, 0), c.expected);
    }
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(RulesTest, RegionsMeetOnTheirCommonSizeAtTheirOwnOffsets) {
    Image a = MakeImage({IPL_DEPTH_8U}, 6, 5);
    Image b = MakeImage({IPL_DEPTH_8U}, 6, 5);
    Image dst = MakeImage({IPL_DEPTH_8U}, 6, 5);
    FillPattern(*a, 1);
    FillPattern(*b, 2);
    IplROI ra{0, 1, 1, 4, 3};
    IplROI rb{0, 0, 2, 9, 9};  // clipped to 6 x 3
    IplROI rd{0, 2, 0, 3, 4};  // the common size is 3 x 3
    a->roi = &ra;
    b->roi = &rb;
    dst->roi = &rd;
    iplAdd(a.get(), b.get(), dst.get());
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 2 && x < 5 && y < 3;
            const double expected =
                inside ? std::min(255.0, At(*a, x - 1, y + 1) + At(*b, x - 2, y + 2)) : 0.0;
            EXPECT_EQ(At(*dst, x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(RulesTest, ChannelsOfInterestAndMasksLimitPlanarAndInterleavedImages) {
    for (int order : {IPL_DATA_ORDER_PIXEL, IPL_DATA_ORDER_PLANE}) {
        SCOPED_TRACE(order);
        Image image = MakeImage({IPL_DEPTH_16S, 3, order}, 5, 4);
        Image mask = MakeImage({IPL_DEPTH_8U}, 5, 4);
        SetAt(*mask, 1, 1, 0, 9);
        SetAt(*mask, 3, 2, 0, 1);
        IplROI roi{3, 1, 1, 3, 2};
        image->roi = &roi;
        image->maskROI = mask.get();
        iplSet(image.get(), -7);
        image->maskROI = nullptr;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                for (int c = 0; c < 3; ++c) {
                    const bool set = c == 2 && ((x == 1 && y == 1) || (x == 3 && y == 2));
                    EXPECT_EQ(At(*image, x, y, c), set ? -7 : 0) << x << "," << y << "," << c;
                }
    }
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(RulesTest, OneChannelMovesBetweenPlanarAndInterleavedImages) {
    Image planar = MakeImage({IPL_DEPTH_16U, 3, IPL_DATA_ORDER_PLANE}, 4, 3);
    Image grey = MakeImage({IPL_DEPTH_8U}, 4, 3);
    FillPattern(*planar, 3);
    IplROI green{2, 0, 0, 4, 3};
    planar->roi = &green;
    iplConvert(planar.get(), grey.get());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(At(*grey, x, y), std::min(255.0, At(*planar, x, y, 1)));
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(RulesTest, OneBitImagesWorkBitByBitFromAnyColumn) {
    Image a = MakeImage({IPL_DEPTH_1U}, 19, 2);
    Image b = MakeImage({IPL_DEPTH_1U}, 19, 2);
    FillPattern(*a, 4);
    FillPattern(*b, 5);
    struct Case {
        const char* name;
        std::function<void(IplImage*, IplImage*, IplImage*)> op;
        std::function<double(double, double)> rule;
    };
    const Case cases[] = {
        {"and", iplAnd, [](double x, double y) { return double(int(x) & int(y)); }},
        {"or", iplOr, [](double x, double y) { return double(int(x) | int(y)); }},
        {"xor", iplXor, [](double x, double y) { return double(int(x) ^ int(y)); }},
        {"not", [](IplImage* x, IplImage*, IplImage* d) { iplNot(x, d); },
         [](double x, double) { return 1.0 - x; }},
        {"xorS", [](IplImage* x, IplImage*, IplImage* d) { iplXorS(x, d, 0xFFu); },
         [](double x, double) { return 1.0 - x; }},
    };
    // From an odd column bit by bit; from a byte boundary over whole bytes.
    for (IplROI from : {IplROI{0, 3, 0, 13, 2}, IplROI{0, 8, 0, 8, 2}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << " from column " << from.xOffset);
            Image dst = MakeImage({IPL_DEPTH_1U}, 19, 2);
            a->roi = &from;
            b->roi = &from;
            dst->roi = &from;
            c.op(a.get(), b.get(), dst.get());
            a->roi = b->roi = dst->roi = nullptr;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 19; ++x) {
                    const bool inside = x >= from.xOffset && x < from.xOffset + from.width;
                    EXPECT_EQ(At(*dst, x, y), inside ? c.rule(At(*a, x, y), At(*b, x, y)) : 0.0)
                        << x << "," << y;
                }
        }
    }
    std::uint8_t bit = 7;
    iplGetPixel(a.get(), 5, 1, &bit);
    EXPECT_EQ(bit, At(*a, 5, 1));
    bit = 1;
    iplPutPixel(b.get(), 17, 0, &bit);
    EXPECT_EQ(At(*b, 17, 0), 1);
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(RulesTest, PixelsOfEveryLayoutReadAndWriteAllChannels) {
    for (int order : {IPL_DATA_ORDER_PIXEL, IPL_DATA_ORDER_PLANE}) {
        Image image = MakeImage({IPL_DEPTH_32F, 3, order, IPL_ORIGIN_TL, IPL_ALIGN_8BYTES}, 3, 2);
        float in[3] = {1.5f, -2.0f, 8.25f};
        iplPutPixel(image.get(), 2, 1, in);
        float out[3] = {};
        iplGetPixel(image.get(), 2, 1, out);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(out[c], in[c]);
            EXPECT_EQ(At(*image, 2, 1, c), in[c]);
        }
    }
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(RulesTest, OriginDoesNotMoveRowsOrRegions) {
    Image top = MakeImage({IPL_DEPTH_8U}, 4, 3);
    Image bottom = MakeImage({IPL_DEPTH_8U, 1, IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_BL}, 4, 3);
    Image topOut = MakeImage({IPL_DEPTH_8U}, 4, 3);
    Image bottomOut = MakeImage({IPL_DEPTH_8U, 1, IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_BL}, 4, 3);
    FillPattern(*top, 6);
    Fill(*bottom, Elements(*top));
    IplROI roi{0, 1, 0, 2, 2};
    top->roi = bottom->roi = &roi;
    iplMirror(top.get(), topOut.get(), 0);
    iplMirror(bottom.get(), bottomOut.get(), 0);
    EXPECT_EQ(Elements(*topOut), Elements(*bottomOut));
    EXPECT_EQ(At(*bottomOut, 0, 0), At(*bottom, 1, 1));
    EXPECT_EQ(iplSpatialMoment(bottom.get(), 0, 1), iplSpatialMoment(top.get(), 0, 1));
    top->roi = bottom->roi = nullptr;
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(RulesTest, BadArgumentsAreStatusesAndLeaveTheDestinationAlone) {
    struct Case {
        const char* name;
        std::function<void(IplImage& src, IplImage& dst)> spoil;
        std::function<void(IplImage*, IplImage*)> call;
        IPLStatus status;
    };
    const auto add = [](IplImage* s, IplImage* d) { iplAdd(s, s, d); };
    const Case cases[] = {
        {"no header", [](IplImage&, IplImage&) {},
         [](IplImage*, IplImage* d) { iplAdd(nullptr, d, d); }, IPL_HeaderIsNull},
        {"no data", [](IplImage& s, IplImage&) { s.imageData = nullptr; }, add, IPL_BadDataPtr},
        {"unknown depth", [](IplImage& s, IplImage&) { s.depth = 12; }, add, IPL_BadDepth},
        {"depths differ", [](IplImage& s, IplImage&) { s.depth = IPL_DEPTH_8S; }, add,
         IPL_BadDepth},
        {"channel outside", [](IplImage& s, IplImage&) { s.roi = iplCreateROI(4, 0, 0, 4, 4); },
         add, IPL_BadCOI},
        {"row too short", [](IplImage& s, IplImage&) { s.widthStep = 2; }, add, IPL_BadImageSize},
        {"data too small", [](IplImage& s, IplImage&) { s.imageSize = 8; }, add, IPL_BadImageSize},
        {"negative width", [](IplImage& s, IplImage&) { s.width = -3; }, add, IPL_BadImageSize},
        {"channel count", [](IplImage& s, IplImage&) { s.nChannels = 0; }, add, IPL_BadNumChannels},
        {"data order", [](IplImage& s, IplImage&) { s.dataOrder = 5; }, add, IPL_BadOrder},
        {"scaled float",
         [](IplImage& s, IplImage& d) {
             s.depth = d.depth = IPL_DEPTH_32F;
             s.width = d.width = 1;
         },
         [](IplImage* s, IplImage* d) { iplMultiplySScale(s, d, 3); }, IPL_BadDepth},
        {"pixel outside", [](IplImage&, IplImage&) {},
         [](IplImage* s, IplImage*) {
             int pixel = 0;
             iplGetPixel(s, 4, 0, &pixel);
         },
         IPL_StsBadArg},
        {"zoom that reduces", [](IplImage&, IplImage&) {},
         [](IplImage* s, IplImage* d) { iplZoom(s, d, 1, 2, 2, 1, IPL_INTER_NN); }, IPL_StsBadArg},
        {"decimation that enlarges", [](IplImage&, IplImage&) {},
         [](IplImage* s, IplImage* d) { iplDecimate(s, d, 3, 2, 1, 1, IPL_INTER_NN); },
         IPL_StsBadArg},
        {"interpolation", [](IplImage&, IplImage&) {},
         [](IplImage* s, IplImage* d) { iplRotate(s, d, 10, 0, 0, 9); }, IPL_StsBadArg},
        {"neighbourhood", [](IplImage&, IplImage&) {},
         [](IplImage* s, IplImage* d) { iplBlur(s, d, 3, 3, 3, 0); }, IPL_StsBadArg},
        {"uneven transform",
         [](IplImage& s, IplImage& d) {
             s.depth = d.depth = IPL_DEPTH_32F;
             s.width = d.width = 1;
         },
         [](IplImage* s, IplImage* d) {
             IplROI three{0, 0, 0, 1, 3};
             s->roi = &three;
             iplRealFft2D(s, d, IPL_FFT_Forw);
             s->roi = nullptr;
         },
         IPL_BadROISize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image src = MakeImage({IPL_DEPTH_8U}, 4, 4);
        Image dst = MakeImage({IPL_DEPTH_8U}, 4, 4);
        FillPattern(*src, 7);
        FillPattern(*dst, 8);
        const std::vector<double> before = Elements(*dst);
        IplImage spoiled = *src;
        IplImage target = *dst;
        c.spoil(spoiled, target);
        iplSetErrStatus(IPL_StsOk);
        c.call(&spoiled, &target);
        EXPECT_EQ(iplGetErrStatus(), c.status);
        EXPECT_EQ(Elements(*dst), before);
        if (spoiled.roi != src->roi)
            iplDeleteROI(spoiled.roi);
    }
}

TEST_F(RulesTest, OpenCvFailuresBecomeTheThreadsStatusThroughItsHandler) {
    static IPLStatus seen = IPL_StsOk;
    const IPLErrorCallBack previous =
        iplRedirectError([](IPLStatus status, const char*, const char*, const char*, int) {
            seen = status;
            iplSetErrStatus(status);
            return status;
        });
    // OpenCV's larger medians take at most four channels.
    Image src = MakeImage({IPL_DEPTH_8U, 5}, 8, 8);
    Image dst = MakeImage({IPL_DEPTH_8U, 5}, 8, 8);
    iplMedianFilter(src.get(), dst.get(), 7, 7, 3, 3);
    iplRedirectError(previous);
    EXPECT_EQ(iplGetErrStatus(), IPL_StsBadArg);
    EXPECT_EQ(seen, IPL_StsBadArg);
}

}  // namespace
}  // namespace ztr::ipl::testing
