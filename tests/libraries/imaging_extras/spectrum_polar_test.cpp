// PolarForwardFFT and PolarInverseFFT: the packed spectrum of a real image to modulus and phase
// and back, against numpy.fft of the same image, and the integer scales at their extremes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "extras_pins.h"
#include "imaging_extras_ids.h"

namespace {

using extrastest::At;
using extrastest::FeedImage;
using extrastest::OutputImage;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

struct Oracle {
    std::vector<double> packed, modulus, phase;
};

// numpy's spectrum of a random height x width image (spectrum_polar_oracle.py beside this file).
Oracle AskNumpy(int height, int width, int seed) {
    // The folder comes from the build, not from __FILE__, which a compiler cache may make
    // relative to the build tree.
    const std::string folder = ZTR_TEST_SOURCE_FOLDER;
    const char* python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    const std::string command = std::string(python) + " " + folder + "/spectrum_polar_oracle.py " +
                                std::to_string(height) + " " + std::to_string(width) + " " +
                                std::to_string(seed);
    Oracle oracle;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return oracle;
    }
    std::string text;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        text += buffer;
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << "the numpy oracle failed: " << command;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::vector<double>* into = name == "packed"    ? &oracle.packed
                                    : name == "modulus" ? &oracle.modulus
                                    : name == "phase"   ? &oracle.phase
                                                        : nullptr;
        for (double v; into != nullptr && words >> v;)
            into->push_back(v);
    }
    const std::size_t count = static_cast<std::size_t>(height) * width;
    EXPECT_EQ(oracle.packed.size(), count);
    EXPECT_EQ(oracle.modulus.size(), count);
    EXPECT_EQ(oracle.phase.size(), count);
    return oracle;
}

void Put(IplImage* image, const std::vector<double>& values) {
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            At<float>(image, x, y) = static_cast<float>(values[y * image->width + x]);
}

// The angle between two phases, on the circle.
double PhaseGap(double a, double b) {
    return std::abs(std::remainder(a - b, 2.0 * std::numbers::pi));
}

TEST(PolarFFT, FloatSpectraAgreeWithNumpyBothWays) {
    struct Size {
        int height, width;
    };
    // Even and odd heights and widths: with and without the Nyquist row and column.
    for (const Size s : {Size{4, 4}, Size{5, 6}, Size{6, 5}, Size{3, 3}, Size{1, 8}, Size{7, 2}}) {
        SCOPED_TRACE(std::to_string(s.height) + " x " + std::to_string(s.width));
        const Oracle numpy = AskNumpy(s.height, s.width, s.height * 100 + s.width);
        ASSERT_EQ(numpy.packed.size(), static_cast<std::size_t>(s.height) * s.width);

        GenericHost forward(CLSID_ImagingExtrasPolarForwardFFT);
        forward.Connect();
        Put(FeedImage(forward.scheduler, 0, {s.width, s.height, IPL_DEPTH_32F}), numpy.packed);
        ASSERT_EQ(forward.Init(), S_OK);
        ASSERT_EQ(forward.Execute(), S_OK);
        IplImage* modulus = OutputImage(forward.scheduler, 0);
        IplImage* phase = OutputImage(forward.scheduler, 1);
        ASSERT_NE(modulus, nullptr);
        ASSERT_NE(phase, nullptr);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const std::size_t k = static_cast<std::size_t>(y) * s.width + x;
                EXPECT_NEAR(At<float>(modulus, x, y), numpy.modulus[k], 1e-4) << x << "," << y;
                if (numpy.modulus[k] > 1e-4) {
                    EXPECT_LT(PhaseGap(At<float>(phase, x, y), numpy.phase[k]), 1e-4)
                        << x << "," << y;
                }
            }

        GenericHost inverse(CLSID_ImagingExtrasPolarInverseFFT);
        inverse.Connect();
        Put(FeedImage(inverse.scheduler, 0, {s.width, s.height, IPL_DEPTH_32F}), numpy.modulus);
        Put(FeedImage(inverse.scheduler, 1, {s.width, s.height, IPL_DEPTH_32F}), numpy.phase);
        ASSERT_EQ(inverse.Init(), S_OK);
        ASSERT_EQ(inverse.Execute(), S_OK);
        IplImage* packed = OutputImage(inverse.scheduler);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                EXPECT_NEAR(At<float>(packed, x, y), numpy.packed[y * s.width + x], 1e-4)
                    << x << "," << y;
    }
}

TEST(PolarFFT, ForwardThenInverseGivesBackThePackedImageInEveryChannel) {
    for (bool pixelOrder : {true, false}) {
        SCOPED_TRACE(pixelOrder ? "pixel order" : "plane order");
        constexpr int kW = 5;
        constexpr int kH = 4;
        constexpr int kC = 3;
        GenericHost forward(CLSID_ImagingExtrasPolarForwardFFT);
        forward.Connect();
        IplImage* in =
            FeedImage(forward.scheduler, 0, {kW, kH, IPL_DEPTH_32F, kC, false, pixelOrder});
        auto element = [&](IplImage* image, int x, int y, int c) -> float& {
            return pixelOrder ? At<float>(image, x * kC + c, y) : At<float>(image, x, y + c * kH);
        };
        for (int c = 0; c < kC; ++c)
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    element(in, x, y, c) = static_cast<float>((x * 3 + y * 7 + c * 11) % 13) - 6;
        ASSERT_EQ(forward.Init(), S_OK);
        ASSERT_EQ(forward.Execute(), S_OK);

        GenericHost inverse(CLSID_ImagingExtrasPolarInverseFFT);
        inverse.Connect();
        const extrastest::ImageFormat format{kW, kH, IPL_DEPTH_32F, kC, false, pixelOrder};
        IplImage* modulus = FeedImage(inverse.scheduler, 0, format);
        IplImage* phase = FeedImage(inverse.scheduler, 1, format);
        iplCopy(OutputImage(forward.scheduler, 0), modulus);
        iplCopy(OutputImage(forward.scheduler, 1), phase);
        ASSERT_EQ(inverse.Init(), S_OK);
        ASSERT_EQ(inverse.Execute(), S_OK);
        IplImage* out = OutputImage(inverse.scheduler);
        for (int c = 0; c < kC; ++c)
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    EXPECT_NEAR(element(out, x, y, c), element(in, x, y, c), 1e-4)
                        << x << "," << y << "," << c;
    }
}

TEST(PolarFFT, DirectCurrentAloneHasModulusOneAndPhaseZero) {
    GenericHost host(CLSID_ImagingExtrasPolarForwardFFT);
    host.Connect();
    IplImage* in = FeedImage(host.scheduler, 0, {4, 4, IPL_DEPTH_32F});
    At<float>(in, 0, 0) = 1.0f;
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    IplImage* modulus = OutputImage(host.scheduler, 0);
    IplImage* phase = OutputImage(host.scheduler, 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(At<float>(modulus, x, y), x == 0 && y == 0 ? 1.0f : 0.0f);
            EXPECT_EQ(At<float>(phase, x, y), 0.0f);
        }
}

// A 1 x 3 signed 8-bit spectrum: Re(0, 0), then the pair Re(0, 1), Im(0, 1) and its conjugate at
// column 2.
TEST(PolarFFT, SignedBytesUseTheWholeRangeAndComeBack) {
    GenericHost forward(CLSID_ImagingExtrasPolarForwardFFT);
    forward.Connect();
    IplImage* in = FeedImage(forward.scheduler, 0, {3, 1, IPL_DEPTH_8S});
    At<std::int8_t>(in, 0, 0) = 0;
    At<std::int8_t>(in, 1, 0) = -128;
    At<std::int8_t>(in, 2, 0) = -128;
    ASSERT_EQ(forward.Init(), S_OK);
    ASSERT_EQ(forward.Execute(), S_OK);
    IplImage* modulus = OutputImage(forward.scheduler, 0);
    IplImage* phase = OutputImage(forward.scheduler, 1);
    EXPECT_EQ(At<std::uint8_t>(modulus, 1, 0), 0xFF);
    EXPECT_EQ(At<std::int8_t>(phase, 1, 0), -95);
    // The conjugate's imaginary part +128 does not fit a signed byte: it is held at 127, which
    // keeps the opposite phase.
    EXPECT_EQ(At<std::uint8_t>(modulus, 2, 0), 0xFE);
    EXPECT_EQ(At<std::int8_t>(phase, 2, 0), 95);

    GenericHost inverse(CLSID_ImagingExtrasPolarInverseFFT);
    inverse.Connect();
    IplImage* m = FeedImage(inverse.scheduler, 0, {3, 1, IPL_DEPTH_8S});
    IplImage* a = FeedImage(inverse.scheduler, 1, {3, 1, IPL_DEPTH_8S});
    iplCopy(modulus, m);
    iplCopy(phase, a);
    ASSERT_EQ(inverse.Init(), S_OK);
    ASSERT_EQ(inverse.Execute(), S_OK);
    IplImage* out = OutputImage(inverse.scheduler);
    EXPECT_EQ(At<std::int8_t>(out, 0, 0), 0);
    EXPECT_EQ(At<std::int8_t>(out, 1, 0), -128);
    EXPECT_EQ(At<std::int8_t>(out, 2, 0), -128);
}

TEST(PolarFFT, InitRefusesUnsignedAndMismatchedImages) {
    struct Case {
        const char* name;
        REFCLSID block;
        extrastest::ImageFormat first, second;  // second: the inverse's phase
        const char* message;
    };
    const extrastest::ImageFormat signed16{8, 8, IPL_DEPTH_16S};
    const Case cases[] = {
        {"forward 8u",
         CLSID_ImagingExtrasPolarForwardFFT,
         {8, 8, IPL_DEPTH_8U},
         {},
         "CPolarForwardFFT::Init -- Cannot process unsigned data images!\n"},
        {"forward 16u",
         CLSID_ImagingExtrasPolarForwardFFT,
         {8, 8, IPL_DEPTH_16U},
         {},
         "CPolarForwardFFT::Init -- Cannot process unsigned data images!\n"},
        {"inverse phase 8u",
         CLSID_ImagingExtrasPolarInverseFFT,
         signed16,
         {8, 8, IPL_DEPTH_8U},
         "CPolarInverseFFT::Init -- Cannot process unsigned data images!\n"},
        {"inverse phase smaller",
         CLSID_ImagingExtrasPolarInverseFFT,
         signed16,
         {8, 4, IPL_DEPTH_16S},
         "CPolarInverseFFT::Init -- The phase image must have the size, depth and channels of "
         "the modulus image\n"},
        {"inverse phase other depth",
         CLSID_ImagingExtrasPolarInverseFFT,
         signed16,
         {8, 8, IPL_DEPTH_32F},
         "CPolarInverseFFT::Init -- The phase image must have the size, depth and channels of "
         "the modulus image\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(c.block);
        host.Connect();
        FeedImage(host.scheduler, 0, c.first);
        if (c.second.width != 0)
            FeedImage(host.scheduler, 1, c.second);
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

}  // namespace
