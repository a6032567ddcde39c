// The frequency-domain blocks against numpy.fft: the two transforms in each direction and depth,
// the packed product as the spectrum of a cyclic convolution, the two unpackings after a forward
// transform; their parameters, the layer's refusals and a format change while running.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "fft_blocks.h"
#include "image_fixture.h"
#include "image_host.h"
#include "image_oracle.h"

namespace imagingtest {
namespace {

using ztr::ipl::testing::At;
using ztr::ipl::testing::SetAt;

enum { kDepthParam, kTransformationParam, kFloatKernelParam };
enum { kSameAsInput, k8U, k16U, k32F, k8S, k16S, k32S };
enum { kForward, kInverse, kInverseNoScale };

const char* DirectionName(int transformation) {
    constexpr const char* kNames[] = {"forward", "inverse", "noscale"};
    return kNames[transformation];
}

const char* DepthWord(int depth) {
    switch (depth) {
        case IPL_DEPTH_8U:
            return "8u";
        case IPL_DEPTH_8S:
            return "8s";
        case IPL_DEPTH_16U:
            return "16u";
        case IPL_DEPTH_16S:
            return "16s";
        case IPL_DEPTH_32S:
            return "32s";
        default:
            return "32f";
    }
}

// Values that fit every depth (0..200 for unsigned, about ±100 around it otherwise), distinct
// enough that a wrong packing or scaling shows.
void FillValues(IplImage& image, int seed, bool signedValues) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < image.nChannels; ++c) {
                const int v = (x * 37 + y * 59 + c * 23 + seed * 11 + x * y * 7) % 201;
                SetAt(image, x, y, c, signedValues ? v - 100 : v);
            }
}

HRESULT SetParamOf(IZontaraBlock* block, int ID, int value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_INTEGER_CAST;
    v.value.i = value;
    return block->SetParam(ID, &v);
}

HRESULT GetParamOf(IZontaraBlock* block, int ID) {
    ZTR_PARAM_VALUE v{};
    return block->GetParam(ID, &v);
}

IZontaraBlock* MakeTransform(bool complex) {
    return complex ? static_cast<IZontaraBlock*>(new CComplexFFT)
                   : static_cast<IZontaraBlock*>(new CRealFFT);
}

TEST(FftTransforms, AgreeWithNumpy) {
    const struct {
        bool complex;
        int width;
        int height;
        int depth;
        int channels;
        int index;
        int transformation;
        bool floatKernel;
        int outputDepth;
    } cases[] = {
        {false, 8, 8, IPL_DEPTH_8U, 1, k32F, kForward, false, IPL_DEPTH_32F},
        {true, 16, 8, IPL_DEPTH_8U, 3, k32F, kForward, true, IPL_DEPTH_32F},
        {false, 8, 4, IPL_DEPTH_32F, 1, kSameAsInput, kForward, true, IPL_DEPTH_32F},
        {true, 4, 16, IPL_DEPTH_32F, 2, kSameAsInput, kForward, false, IPL_DEPTH_32F},
        {false, 8, 8, IPL_DEPTH_8U, 1, k16S, kForward, false, IPL_DEPTH_16S},  // saturates
        {true, 8, 8, IPL_DEPTH_16S, 1, k32S, kForward, false, IPL_DEPTH_32S},
        {false, 8, 8, IPL_DEPTH_8U, 1, kSameAsInput, kForward, false, IPL_DEPTH_8U},
        {true, 8, 8, IPL_DEPTH_32F, 1, kSameAsInput, kInverse, false, IPL_DEPTH_32F},
        {false, 8, 4, IPL_DEPTH_32F, 3, kSameAsInput, kInverse, true, IPL_DEPTH_32F},
        {false, 4, 8, IPL_DEPTH_32F, 1, kSameAsInput, kInverseNoScale, false, IPL_DEPTH_32F},
        {true, 8, 8, IPL_DEPTH_32F, 1, k16S, kInverseNoScale, true, IPL_DEPTH_16S},
        {true, 8, 8, IPL_DEPTH_16S, 1, k8S, kInverseNoScale, false, IPL_DEPTH_8S},
    };
    OracleCase oracle("fft_transforms");
    std::ostringstream manifest;
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = CaseName('t', n++);
        BlockUnderTest host(MakeTransform(c.complex));
        ASSERT_EQ(host.SetInt(kDepthParam, c.index), S_OK) << name;
        ASSERT_EQ(host.SetInt(kTransformationParam, c.transformation), S_OK) << name;
        ASSERT_EQ(host.SetInt(kFloatKernelParam, c.floatKernel ? 1 : 0), S_OK) << name;
        IplImage* src = host.scheduler.SetInput(0, Format(c.width, c.height, c.depth, c.channels));
        FillValues(*src, n, c.depth != IPL_DEPTH_8U);
        ASSERT_EQ(host.Ready(), S_OK) << name;
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        ZTR_IMAGE_INIT_DATA declared{};
        ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared)) << name;
        EXPECT_EQ(declared.iDepth, c.outputDepth) << name;
        EXPECT_EQ(declared.iWidth, c.width) << name;
        oracle.Save("in_" + name, *src);
        oracle.Save("out_" + name, *host.scheduler.OutputImage(0));
        manifest << name << " " << DirectionName(c.transformation) << " "
                 << DepthWord(c.outputDepth) << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("fft_oracle.py", "transforms");
}

// "Type of transformation" reaches the very next frame: the spectrum put back on the input comes
// back as the image. "destination depth" waits for the next Init.
TEST(FftTransforms, TransformationSwitchesWhileRunningDepthWaitsForInit) {
    for (const bool complex : {false, true}) {
        BlockUnderTest host(MakeTransform(complex));
        IplImage* src = host.scheduler.SetInput(0, Format(8, 8, IPL_DEPTH_32F, 1));
        FillValues(*src, 3, true);
        const std::vector<double> image = ztr::ipl::testing::Elements(*src);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        ztr::ipl::testing::Fill(*src, ztr::ipl::testing::Elements(*host.scheduler.OutputImage(0)));
        ASSERT_EQ(host.SetInt(kTransformationParam, kInverse), S_OK);
        ASSERT_EQ(host.SetInt(kDepthParam, k8U), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const std::vector<double> back =
            ztr::ipl::testing::Elements(*host.scheduler.OutputImage(0));
        ASSERT_EQ(back.size(), image.size());
        for (std::size_t i = 0; i < image.size(); ++i)
            EXPECT_NEAR(back[i], image[i], 1e-3) << complex << " " << i;
        EXPECT_EQ(host.scheduler.OutputImage(0)->depth, IPL_DEPTH_32F);
        ASSERT_EQ(host.block->Init(), S_OK);
        ZTR_IMAGE_INIT_DATA declared{};
        ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared));
        EXPECT_EQ(declared.iDepth, IPL_DEPTH_8U);
        EXPECT_TRUE(host.TakeErrors().empty());
    }
}

TEST(FftTransforms, ParametersTakeTheirRangesOnly) {
    for (const bool complex : {false, true}) {
        BlockUnderTest host(MakeTransform(complex));
        EXPECT_EQ(host.GetInt(kDepthParam), kSameAsInput);
        EXPECT_EQ(host.GetInt(kTransformationParam), kForward);
        EXPECT_EQ(host.GetInt(kFloatKernelParam), 0);
        const struct {
            int ID;
            int value;
            HRESULT expected;
        } cases[] = {
            {kDepthParam, k32S, S_OK},         {kDepthParam, 7, E_FAIL},
            {kDepthParam, -1, E_FAIL},         {kTransformationParam, kInverseNoScale, S_OK},
            {kTransformationParam, 3, E_FAIL}, {kTransformationParam, -1, E_FAIL},
            {kFloatKernelParam, 5, S_OK},      {3, 0, E_FAIL},
        };
        for (const auto& c : cases)
            EXPECT_EQ(SetParamOf(host.block, c.ID, c.value), c.expected) << c.ID << " " << c.value;
        EXPECT_EQ(host.GetInt(kDepthParam), k32S);
        EXPECT_EQ(host.GetInt(kTransformationParam), kInverseNoScale);
        EXPECT_EQ(host.GetInt(kFloatKernelParam), 1);
        EXPECT_EQ(GetParamOf(host.block, 3), E_FAIL);
    }
}

// The layer refuses a size that is no power of two at the error level; Execute still succeeds.
TEST(FftTransforms, LayerRefusalIsReportedAndExecuteSucceeds) {
    for (const bool complex : {false, true}) {
        BlockUnderTest host(MakeTransform(complex));
        host.scheduler.SetInput(0, Format(6, 4, IPL_DEPTH_32F, 1));
        ASSERT_EQ(host.Ready(), S_OK);
        EXPECT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.TakeErrors().size(), 1U) << complex;
    }
}

TEST(FftBlocks, InitFailsWithoutInputInitData) {
    IZontaraBlock* blocks[] = {new CRealFFT, new CComplexFFT, new CPackedMultiply, new CReal,
                               new CImaginary};
    for (IZontaraBlock* block : blocks) {
        BlockUnderTest host(block);
        EXPECT_EQ(host.block->Init(), E_FAIL);
        EXPECT_TRUE(host.TakeErrors().empty());
    }
}

TEST(FftBlocks, BlocksWithoutParametersRefuseEveryID) {
    IZontaraBlock* blocks[] = {new CPackedMultiply, new CReal, new CImaginary};
    for (IZontaraBlock* block : blocks) {
        BlockUnderTest host(block);
        for (const int ID : {-1, 0, 1, 2}) {
            EXPECT_EQ(SetParamOf(host.block, ID, 0), E_FAIL) << ID;
            EXPECT_EQ(GetParamOf(host.block, ID), E_FAIL) << ID;
        }
    }
}

// An input image made anew with another size while running is refused with one message, frame
// after frame, and the output is not published for it.
TEST(FftBlocks, FormatChangeWhileRunningIsRefusedOnce) {
    IZontaraBlock* blocks[] = {new CRealFFT, new CComplexFFT, new CPackedMultiply, new CReal,
                               new CImaginary};
    int n = 0;
    for (IZontaraBlock* block : blocks) {
        BlockUnderTest host(block);
        const ZTR_IMAGE_INIT_DATA format = Format(8, 8, IPL_DEPTH_32F, 1);
        host.scheduler.SetInput(0, format);
        host.scheduler.SetInput(1, format);
        ASSERT_EQ(host.Ready(), S_OK) << n;
        ASSERT_EQ(host.Execute(), S_OK) << n;
        const int published = host.scheduler.Publications(0);
        // PackedMultiply's B, whose format Init read too; the others' only input.
        const bool multiply = dynamic_cast<CPackedMultiply*>(block) != nullptr;
        host.scheduler.ReplaceInputImage(
            multiply ? 1 : 0, Format(16, 8, n % 2 == 0 ? IPL_DEPTH_32F : IPL_DEPTH_8U, 1));
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(host.Execute(), S_OK) << n;
        const std::vector<std::string> errors = host.TakeErrors();
        ASSERT_EQ(errors.size(), 1U) << n;
        EXPECT_NE(errors[0].find("while running"), std::string::npos) << errors[0];
        EXPECT_EQ(host.scheduler.Publications(0), published) << n;
        ++n;
    }
}

// A failed lock computes nothing, publishes nothing and fails Execute.
TEST(FftBlocks, FailedLockFailsExecute) {
    for (const bool inputLock : {true, false}) {
        IZontaraBlock* blocks[] = {new CRealFFT, new CComplexFFT, new CPackedMultiply, new CReal,
                                   new CImaginary};
        for (IZontaraBlock* block : blocks) {
            BlockUnderTest host(block);
            host.scheduler.SetInput(0, Format(8, 8, IPL_DEPTH_32F, 1));
            host.scheduler.SetInput(1, Format(8, 8, IPL_DEPTH_32F, 1));
            ASSERT_EQ(host.Ready(), S_OK);
            if (inputLock)
                host.scheduler.RefuseInputLock(0);
            else
                host.scheduler.RefuseOutputLock(0);
            EXPECT_EQ(host.Execute(), E_FAIL) << inputLock;
            EXPECT_EQ(host.scheduler.Publications(0), 0) << inputLock;
        }
    }
}

TEST(PackedMultiply, AgreesWithNumpy) {
    const struct {
        int width;
        int height;
        int channels;
    } cases[] = {{8, 8, 1}, {16, 4, 1}, {4, 8, 3}, {2, 2, 1}};
    OracleCase oracle("fft_packed_multiply");
    std::ostringstream manifest;
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = CaseName('m', n++);
        BlockUnderTest host(new CPackedMultiply);
        IplImage* a =
            host.scheduler.SetInput(0, Format(c.width, c.height, IPL_DEPTH_32F, c.channels));
        IplImage* b =
            host.scheduler.SetInput(1, Format(c.width, c.height, IPL_DEPTH_32F, c.channels));
        FillValues(*a, n, true);
        FillValues(*b, n + 5, true);
        ASSERT_EQ(host.Ready(), S_OK) << name;
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        oracle.Save("in_" + name, *a);
        oracle.Save("in2_" + name, *b);
        oracle.Save("out_" + name, *host.scheduler.OutputImage(0));
        manifest << name << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("fft_oracle.py", "packed_multiply");
}

// Init needs "srcImage A" only; without B, Execute computes nothing and fails (the lock fails).
TEST(PackedMultiply, InitWithAOnlyExecuteNeedsBoth) {
    BlockUnderTest host(new CPackedMultiply);
    host.scheduler.SetInput(0, Format(8, 8, IPL_DEPTH_32F, 1));
    ASSERT_EQ(host.Ready(), S_OK);
    EXPECT_EQ(host.Execute(), E_FAIL);
    EXPECT_EQ(host.scheduler.Publications(0), 0);
    host.scheduler.SetInput(1, Format(8, 8, IPL_DEPTH_32F, 1));
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Publications(0), 1);
    EXPECT_TRUE(host.TakeErrors().empty());
}

// A forward RealFFT put into Real or Imaginary: the real or imaginary parts of the spectrum.
TEST(FftUnpack, PartsOfAForwardTransformAgreeWithNumpy) {
    const struct {
        bool real;
        int width;
        int height;
        int channels;
        int outputWidth;
    } cases[] = {
        {true, 256, 256, 1, 129}, {false, 256, 256, 1, 129}, {true, 16, 8, 3, 9},
        {false, 8, 16, 2, 5},     {true, 2, 4, 1, 2},        {false, 4, 4, 1, 3},
    };
    OracleCase oracle("fft_unpack");
    std::ostringstream manifest;
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = CaseName('u', n++);
        BlockUnderTest fft(new CRealFFT);
        ASSERT_EQ(fft.SetInt(kDepthParam, k32F), S_OK);
        IplImage* src =
            fft.scheduler.SetInput(0, Format(c.width, c.height, IPL_DEPTH_8U, c.channels));
        FillValues(*src, n, false);
        ASSERT_EQ(fft.Ready(), S_OK);
        ASSERT_EQ(fft.Execute(), S_OK);
        ZTR_IMAGE_INIT_DATA spectrumFormat{};
        ASSERT_TRUE(fft.scheduler.DeclaredFormat(0, &spectrumFormat));

        BlockUnderTest host(c.real ? static_cast<IZontaraBlock*>(new CReal)
                                   : static_cast<IZontaraBlock*>(new CImaginary));
        IplImage* spectrum = host.scheduler.SetInput(0, spectrumFormat);
        ztr::ipl::testing::Fill(*spectrum,
                                ztr::ipl::testing::Elements(*fft.scheduler.OutputImage(0)));
        ASSERT_EQ(host.Ready(), S_OK) << name;
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        IplImage* out = host.scheduler.OutputImage(0);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->width, c.outputWidth) << name;
        EXPECT_EQ(out->height, c.height) << name;
        oracle.Save("in_" + name, *src);
        oracle.Save("out_" + name, *out);
        manifest << name << " " << (c.real ? "real" : "imaginary") << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("fft_oracle.py", "unpack");
}

// A one-column input gives one column, its own, for both parts: nothing is read left of it.
TEST(FftUnpack, OneColumnInputCopiesItsColumn) {
    for (const bool real : {true, false}) {
        BlockUnderTest host(real ? static_cast<IZontaraBlock*>(new CReal)
                                 : static_cast<IZontaraBlock*>(new CImaginary));
        IplImage* src = host.scheduler.SetInput(0, Format(1, 3, IPL_DEPTH_16S, 2));
        FillValues(*src, 2, true);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        IplImage* out = host.scheduler.OutputImage(0);
        ASSERT_EQ(out->width, 1);
        for (int y = 0; y < 3; ++y)
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ(At(*out, 0, y, c), At(*src, 0, y, c)) << y << " " << c;
        EXPECT_TRUE(host.TakeErrors().empty());
    }
}

}  // namespace
}  // namespace imagingtest
