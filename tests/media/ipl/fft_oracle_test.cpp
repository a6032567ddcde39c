// The real and the complex conjugate-symmetric transforms, their inverses with and without
// scaling, and the product of packed spectra, against numpy.fft (oracle_fft.py).
#include <gtest/gtest.h>

#include <optional>

#include "oracle_fixture.h"

namespace ztr::ipl::testing {
namespace {

class FftOracleTest : public OracleTest {};

using Transform = void (*)(IplImage*, IplImage*, int);

TEST_F(FftOracleTest, ForwardTransformsPackTheSpectrumOfEveryChannel) {
    struct Case {
        Transform transform;
        Layout from;
        int toDepth;
        int width;
        int height;
        std::optional<IplROI> roi = {};  // a power-of-two region of a larger source
    };
    const Case cases[] = {
        {iplRealFft2D, {IPL_DEPTH_32F}, IPL_DEPTH_32F, 8, 4},
        {iplCcsFft2D, {IPL_DEPTH_32F}, IPL_DEPTH_32F, 8, 4},
        {iplCcsFft2D, {IPL_DEPTH_32F}, IPL_DEPTH_32F, 4, 8},
        {iplCcsFft2D, {IPL_DEPTH_16S}, IPL_DEPTH_32F, 8, 1},
        {iplCcsFft2D, {IPL_DEPTH_8S}, IPL_DEPTH_32F, 1, 16},
        {iplCcsFft2D, {IPL_DEPTH_8U}, IPL_DEPTH_32F, 2, 2},
        {iplCcsFft2D, {IPL_DEPTH_8U, 3}, IPL_DEPTH_32F, 16, 8, IplROI{0, 3, 2, 8, 4}},
        {iplRealFft2D, {IPL_DEPTH_16U, 3, IPL_DATA_ORDER_PLANE}, IPL_DEPTH_32F, 4, 4},
        {iplCcsFft2D,
         {IPL_DEPTH_32F, 3, IPL_DATA_ORDER_PLANE},
         IPL_DEPTH_32F,
         8,
         8,
         IplROI{2, 0, 0, 4, 8}},
        // Integer spectra are rounded and saturated: the sum of 16 x 8 bytes passes 32767.
        {iplCcsFft2D, {IPL_DEPTH_8U}, IPL_DEPTH_16S, 16, 8},
        {iplRealFft2D, {IPL_DEPTH_16S}, IPL_DEPTH_32S, 8, 8},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(k);
        Image src = MakeImage(c.from, c.width, c.height);
        FillPattern(*src, k);
        IplROI roi = c.roi.value_or(IplROI{});
        const int width = c.roi ? roi.width : c.width;
        const int height = c.roi ? roi.height : c.height;
        const int channels = c.roi && roi.coi ? 1 : c.from.channels;
        Image dst = MakeImage({c.toDepth, channels}, width, height);
        Save(Prefix(k) + "src", *src);
        if (c.roi)
            src->roi = &roi;
        c.transform(src.get(), dst.get(), IPL_FFT_Forw | IPL_FFT_UseFloat);
        c.transform(nullptr, nullptr, IPL_FFT_Free);
        Facts facts;
        AddLayout(facts, "src", *src);
        AddLayout(facts, "dst", *dst);
        SaveFacts(CaseName(k), facts);
        src->roi = nullptr;
        Save(Prefix(k) + "out", *dst);
        ++k;
    }
    SaveCount(k);
    Check("fft.forward");
}

TEST_F(FftOracleTest, InversesReadEitherSpectrumAndScaleUnlessToldNotTo) {
    struct Case {
        Transform forward;
        Transform inverse;
        int channels;
        int width;
        int height;
    };
    const Case cases[] = {
        {iplRealFft2D, iplCcsFft2D, 1, 8, 4},
        {iplCcsFft2D, iplRealFft2D, 3, 4, 16},
        {iplCcsFft2D, iplCcsFft2D, 1, 1, 8},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(k);
        const Layout layout{IPL_DEPTH_32F, c.channels};
        Image src = MakeImage(layout, c.width, c.height);
        Image spectrum = MakeImage(layout, c.width, c.height);
        Image scaled = MakeImage(layout, c.width, c.height);
        Image unscaled = MakeImage(layout, c.width, c.height);
        Image rounded = MakeImage({IPL_DEPTH_16S, c.channels}, c.width, c.height);
        FillPattern(*src, k);
        c.forward(src.get(), spectrum.get(), IPL_FFT_Forw);
        c.inverse(spectrum.get(), scaled.get(), IPL_FFT_Inv | IPL_FFT_UseInt);
        c.inverse(spectrum.get(), unscaled.get(), IPL_FFT_Inv | IPL_FFT_NoScale);
        c.inverse(spectrum.get(), rounded.get(), IPL_FFT_Inv | IPL_FFT_NoScale);
        Save(Prefix(k) + "src", *src);
        Save(Prefix(k) + "scaled", *scaled);
        Save(Prefix(k) + "unscaled", *unscaled);
        Save(Prefix(k) + "rounded", *rounded);
        SaveFacts(CaseName(k), Facts{});
        ++k;
    }
    SaveCount(k);
    Check("fft.inverse");
}

TEST_F(FftOracleTest, PackedProductIsTheSpectrumOfTheCyclicConvolution) {
    struct Case {
        Layout layout;
        int width;
        int height;
    };
    const Case cases[] = {
        {{IPL_DEPTH_32F}, 8, 4},
        {{IPL_DEPTH_32F, 3}, 4, 4},
        {{IPL_DEPTH_32F, 2, IPL_DATA_ORDER_PLANE}, 2, 8},
        {{IPL_DEPTH_16S}, 4, 2},  // integer spectra: the product saturates
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(k);
        Image a = MakeImage(c.layout, c.width, c.height);
        Image b = MakeImage(c.layout, c.width, c.height);
        Image spectrumA = MakeImage(c.layout, c.width, c.height);
        Image spectrumB = MakeImage(c.layout, c.width, c.height);
        Image product = MakeImage(c.layout, c.width, c.height);
        Image back = MakeImage({IPL_DEPTH_32F, c.layout.channels}, c.width, c.height);
        FillPattern(*a, 2 * k);
        FillPattern(*b, 2 * k + 1);
        if (c.layout.depth == IPL_DEPTH_32F) {
            iplRealFft2D(a.get(), spectrumA.get(), IPL_FFT_Forw);
            iplCcsFft2D(b.get(), spectrumB.get(), IPL_FFT_Forw);
        } else {
            // Packed values as they are: small ones, so that only some products saturate.
            iplRShiftS(a.get(), spectrumA.get(), 6);
            iplRShiftS(b.get(), spectrumB.get(), 6);
        }
        iplMpyRCPack2D(spectrumA.get(), spectrumB.get(), product.get());
        Save(Prefix(k) + "a", *a);
        Save(Prefix(k) + "b", *b);
        Save(Prefix(k) + "spectrum_a", *spectrumA);
        Save(Prefix(k) + "spectrum_b", *spectrumB);
        Save(Prefix(k) + "product", *product);
        if (c.layout.depth == IPL_DEPTH_32F) {
            iplRealFft2D(product.get(), back.get(), IPL_FFT_Inv);
            Save(Prefix(k) + "back", *back);
        }
        Facts facts;
        AddLayout(facts, "dst", *product);
        SaveFacts(CaseName(k), facts);
        ++k;
    }
    SaveCount(k);
    Check("fft.product");
}

TEST_F(FftOracleTest, BadTransformArgumentsAreStatuses) {
    Image src = MakeImage({IPL_DEPTH_32F}, 8, 8);
    Image dst = MakeImage({IPL_DEPTH_32F}, 8, 8);
    Image small = MakeImage({IPL_DEPTH_32F}, 4, 8);
    Image bits = MakeImage({IPL_DEPTH_1U}, 8, 8);
    Image uneven = MakeImage({IPL_DEPTH_32F}, 6, 8);
    struct Case {
        IplImage* from;
        IplImage* to;
        int flags;
        IPLStatus status;
    };
    const Case cases[] = {
        {nullptr, nullptr, IPL_FFT_Free, IPL_StsOk},
        {src.get(), dst.get(), IPL_FFT_Forw | IPL_FFT_Inv, IPL_StsBadArg},
        {src.get(), dst.get(), 0, IPL_StsBadArg},
        {src.get(), small.get(), IPL_FFT_Forw, IPL_BadROISize},
        {uneven.get(), uneven.get(), IPL_FFT_Forw, IPL_BadROISize},
        {bits.get(), dst.get(), IPL_FFT_Forw, IPL_BadDepth},
        {nullptr, dst.get(), IPL_FFT_Forw, IPL_HeaderIsNull},
    };
    for (Transform transform : {iplRealFft2D, iplCcsFft2D}) {
        for (const Case& c : cases) {
            iplSetErrStatus(IPL_StsOk);
            transform(c.from, c.to, c.flags);
            EXPECT_EQ(iplGetErrStatus(), c.status) << c.flags;
        }
    }
    iplSetErrStatus(IPL_StsOk);
    Image other = MakeImage({IPL_DEPTH_32F}, 6, 8);
    iplMpyRCPack2D(uneven.get(), other.get(), other.get());
    EXPECT_EQ(iplGetErrStatus(), IPL_BadROISize);
    // Spectra of two sizes have no product bin for bin, even where a common size would serve.
    Image half = MakeImage({IPL_DEPTH_32F}, 8, 4);
    Image whole = MakeImage({IPL_DEPTH_32F}, 8, 8);
    iplSetErrStatus(IPL_StsOk);
    iplMpyRCPack2D(whole.get(), half.get(), whole.get());
    EXPECT_EQ(iplGetErrStatus(), IPL_BadROISize);
    EXPECT_EQ(Elements(*dst), std::vector<double>(64, 0.0));
}

}  // namespace
}  // namespace ztr::ipl::testing
