// Each place where the layer's rule differs from OpenCV's, checked by the numpy/OpenCV oracle
// (which also shows that OpenCV's own call gives something else on the same data).
#include <gtest/gtest.h>

#include "oracle_fixture.h"

namespace ztr::ipl::testing {
namespace {

TEST_F(OracleTest, ThresholdSetsTheDepthsExtremesFromTheThresholdOn) {
    constexpr int kThreshold = 10;
    for (const auto& [depth, label] : {std::pair{IPL_DEPTH_8U, "8u"}, {IPL_DEPTH_8S, "8s"}}) {
        Image src = MakeImage({depth}, 9, 5);
        Image dst = MakeImage({depth}, 9, 5);
        FillPattern(*src, 1);
        SetAt(*src, 4, 2, 0, kThreshold);
        iplThreshold(src.get(), dst.get(), kThreshold);
        Save(std::string("src_") + label, *src);
        Save(std::string("out_") + label, *dst);
    }
    SaveValues("t", {kThreshold});
    Check("threshold");
}

TEST_F(OracleTest, ThirtyTwoBitIntegersSaturate) {
    Image a = MakeImage({IPL_DEPTH_32S}, 9, 4);
    Image b = MakeImage({IPL_DEPTH_32S}, 9, 4);
    Image sum = MakeImage({IPL_DEPTH_32S}, 9, 4);
    Image product = MakeImage({IPL_DEPTH_32S}, 9, 4);
    FillPattern(*a, 19);
    FillPattern(*b, 20);
    SetAt(*b, 1, 1, 0, 3);  // a product small enough to fit
    SetAt(*a, 1, 1, 0, -1000);
    iplAdd(a.get(), b.get(), sum.get());
    iplMultiply(a.get(), b.get(), product.get());
    Save("a", *a);
    Save("b", *b);
    Save("sum", *sum);
    Save("product", *product);
    Check("saturation32");
}

TEST_F(OracleTest, OneBitRowsPackTheirMostSignificantBitFirst) {
    constexpr int kThreshold = 128;
    Image src = MakeImage({IPL_DEPTH_8U}, 13, 3);
    Image dst = MakeImage({IPL_DEPTH_1U}, 13, 3);
    FillPattern(*src, 2);
    iplThreshold(src.get(), dst.get(), kThreshold);
    Save("src", *src);
    WriteBytes(Path("out_bytes"), *dst);
    SaveValues("width_step", {static_cast<double>(dst->widthStep)});
    SaveValues("t", {kThreshold});
    Check("bits");
}

TEST_F(OracleTest, PlanarImagesAddPlaneByPlaneWithSaturation) {
    const Layout planar{IPL_DEPTH_8U, 3, IPL_DATA_ORDER_PLANE};
    Image a = MakeImage(planar, 7, 4);
    Image b = MakeImage(planar, 7, 4);
    Image dst = MakeImage(planar, 7, 4);
    FillPattern(*a, 3);
    FillPattern(*b, 4);
    iplAdd(a.get(), b.get(), dst.get());
    Save("a", *a);
    Save("b", *b);
    WriteBytes(Path("out_bytes"), *dst);
    SaveValues("width_step", {static_cast<double>(dst->widthStep)});
    Check("planar");
}

TEST_F(OracleTest, MomentsOfARegionCountWholeImageCoordinatesInMemoryRows) {
    // Bottom-left origin: y is still the memory row.
    Image src = MakeImage({IPL_DEPTH_8U, 1, IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_BL}, 16, 12);
    FillPattern(*src, 5);
    IplROI roi{0, 3, 2, 9, 7};
    src->roi = &roi;
    IplMomentState state;
    iplMoments(src.get(), state);
    std::vector<double> spatial;
    std::vector<double> central;
    for (int m = 0; m < 4; ++m) {
        for (int n = 0; n < 4; ++n) {
            spatial.push_back(m + n <= 3 ? iplGetSpatialMoment(state, m, n) : 0.0);
            central.push_back(m + n <= 3 ? iplGetCentralMoment(state, m, n) : 0.0);
            if (m + n <= 3) {
                EXPECT_EQ(iplSpatialMoment(src.get(), m, n), spatial.back());
            }
        }
    }
    src->roi = nullptr;
    Save("src", *src);
    WriteNpy(Path("spatial"), spatial, {4, 4});
    WriteNpy(Path("central"), central, {4, 4});
    SaveValues("roi", {3, 2, 9, 7});
    Check("moments");
}

TEST_F(OracleTest, EightBitHueSpansTheWholeByte) {
    RunUnary({IPL_DEPTH_8U, 3}, {IPL_DEPTH_8U, 3}, iplRGB2HSV, "hsv");
}

TEST_F(OracleTest, ColourToGreyWeighsTheChannelsByTheirLuminance) {
    RunUnary({IPL_DEPTH_8U, 3}, {IPL_DEPTH_8U, 1}, iplColorToGray, "gray");
}

TEST_F(OracleTest, ShiftsKeepTheSignAndWrapInTheElement) {
    for (const auto& [depth, label] :
         {std::pair{IPL_DEPTH_8S, "8s"}, {IPL_DEPTH_16S, "16s"}, {IPL_DEPTH_16U, "16u"}}) {
        Image src = MakeImage({depth}, 9, 3);
        Image right = MakeImage({depth}, 9, 3);
        Image left = MakeImage({depth}, 9, 3);
        FillPattern(*src, 8);
        iplRShiftS(src.get(), right.get(), 3);
        iplLShiftS(src.get(), left.get(), 2);
        Save(std::string("src_") + label, *src);
        Save(std::string("right_") + label, *right);
        Save(std::string("left_") + label, *left);
    }
    Check("shifts");
}

TEST_F(OracleTest, ScaleFPMapsTheIntegerRangeOntoTheFloatRange) {
    Image src = MakeImage({IPL_DEPTH_8U}, 9, 3);
    Image asFloat = MakeImage({IPL_DEPTH_32F}, 9, 3);
    Image floatSrc = MakeImage({IPL_DEPTH_32F}, 9, 3);
    Image asInteger = MakeImage({IPL_DEPTH_8U}, 9, 3);
    FillPattern(*src, 9);
    iplScaleFP(src.get(), asFloat.get(), 0.0f, 1.0f);
    std::vector<double> values;
    for (int i = 0; i < 27; ++i)
        values.push_back(-0.25 + i / 20.0);
    Fill(*floatSrc, values);
    iplScaleFP(floatSrc.get(), asInteger.get(), 0.0f, 1.0f);
    Save("src", *src);
    Save("to_float", *asFloat);
    Save("float_src", *floatSrc);
    Save("to_integer", *asInteger);
    Check("scale_fp");
}

TEST_F(OracleTest, ResizeScalesByTheFractionsIntoTheDestinationsCorner) {
    Image src = MakeImage({IPL_DEPTH_8U, 3}, 10, 8);
    Image dst = MakeImage({IPL_DEPTH_8U, 3}, 8, 8);
    FillPattern(*src, 10);
    FillPattern(*dst, 11);
    Save("before", *dst);
    iplResize(src.get(), dst.get(), 1, 2, 1, 2, IPL_INTER_NN);
    Save("src", *src);
    Save("out", *dst);
    Check("resize");
}

TEST_F(OracleTest, RotateTurnsCounterclockwiseAboutTheShiftedCentre) {
    Image src = MakeImage({IPL_DEPTH_8U}, 21, 17);
    Image dst = MakeImage({IPL_DEPTH_8U}, 21, 17);
    FillPattern(*src, 12);
    FillPattern(*dst, 13);
    Save("before", *dst);
    double xShift = 0;
    double yShift = 0;
    iplGetRotateShift(10, 8, 30, &xShift, &yShift);
    iplRotate(src.get(), dst.get(), 30, xShift, yShift, IPL_INTER_NN);
    Save("src", *src);
    Save("out", *dst);
    SaveValues("params", {30, 10, 8});
    Check("rotate");
}

TEST_F(OracleTest, BlurOfARegionSeesItsNeighboursOutsideTheRegion) {
    Image src = MakeImage({IPL_DEPTH_8U}, 12, 10);
    Image dst = MakeImage({IPL_DEPTH_8U}, 5, 4);
    FillPattern(*src, 14);
    IplROI roi{0, 3, 3, 5, 4};
    src->roi = &roi;
    iplBlur(src.get(), dst.get(), 3, 3, 1, 1);
    src->roi = nullptr;
    Save("src", *src);
    Save("out", *dst);
    SaveValues("roi", {3, 3, 5, 4});
    Check("blur_roi");
}

TEST_F(OracleTest, RealTransformPacksTheSpectrumAsCcs) {
    Image src = MakeImage({IPL_DEPTH_32F}, 8, 8);
    Image spectrum = MakeImage({IPL_DEPTH_32F}, 8, 8);
    Image back = MakeImage({IPL_DEPTH_32F}, 8, 8);
    FillPattern(*src, 15);
    iplRealFft2D(src.get(), spectrum.get(), IPL_FFT_Forw);
    iplRealFft2D(spectrum.get(), back.get(), IPL_FFT_Inv);
    Save("src", *src);
    Save("out", *spectrum);
    Save("back", *back);
    Check("fft");
}

TEST_F(OracleTest, MaskAndChannelOfInterestLimitTheWrittenElements) {
    Image image = MakeImage({IPL_DEPTH_8U, 3}, 9, 6);
    Image mask = MakeImage({IPL_DEPTH_1U}, 9, 6);
    FillPattern(*image, 16);
    FillPattern(*mask, 17);
    Save("before", *image);
    Save("mask", *mask);
    image->maskROI = mask.get();
    iplSet(image.get(), 77);
    image->maskROI = nullptr;
    Save("masked", *image);

    Image src = MakeImage({IPL_DEPTH_8U, 3}, 9, 6);
    FillPattern(*src, 18);
    Save("src", *src);
    IplROI roi{2, 1, 2, 5, 3};
    src->roi = &roi;
    iplAddS(src.get(), src.get(), 100);
    src->roi = nullptr;
    Save("coi", *src);
    SaveValues("roi", {1, 2, 5, 3, 2});
    Check("mask_coi");
}

TEST_F(OracleTest, MediansTakeAnyNeighbourhoodAndTheColourMedianKeepsColours) {
    Image src = MakeImage({IPL_DEPTH_8U, 3}, 9, 7);
    Image out = MakeImage({IPL_DEPTH_8U, 3}, 9, 7);
    Image colour = MakeImage({IPL_DEPTH_8U, 3}, 9, 7);
    FillPattern(*src, 21);
    iplMedianFilter(src.get(), out.get(), 5, 3, 1, 0);
    iplColorMedianFilter(src.get(), colour.get(), 3, 3, 1, 1);
    Save("src", *src);
    Save("out", *out);
    Save("colour", *colour);
    Check("median");
}

TEST_F(OracleTest, CompositeOverWeighsByTheAlphaImage) {
    Image a = MakeImage({IPL_DEPTH_8U, 3}, 8, 5);
    Image b = MakeImage({IPL_DEPTH_8U, 3}, 8, 5);
    Image alpha = MakeImage({IPL_DEPTH_8U, 1}, 8, 5);
    Image out = MakeImage({IPL_DEPTH_8U, 3}, 8, 5);
    FillPattern(*a, 22);
    FillPattern(*b, 23);
    FillPattern(*alpha, 24);
    iplAlphaComposite(a.get(), b.get(), out.get(), IPL_COMPOSITE_OVER, alpha.get(), nullptr,
                      nullptr, FALSE, FALSE);
    Save("a", *a);
    Save("b", *b);
    Save("alpha", *alpha);
    Save("out", *out);
    Check("composite");
}

}  // namespace
}  // namespace ztr::ipl::testing
