// Rotate, Remap and Transpose: where each output pixel comes from, and the formats they refuse.
#include <gtest/gtest.h>

#include <cstdint>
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

// Every pixel a number of its own, x + 10 y.
void Number(IplImage* image) {
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            At<std::uint8_t>(image, x, y) = static_cast<std::uint8_t>(x + 10 * y);
}

enum { kAngle, kX, kY, kInterpolation, kSmoothEdge };

TEST(Rotate, QuarterTurnAboutTheCentreTurnsAnAsymmetricSquare) {
    constexpr int kSize = 5;
    GenericHost host(CLSID_ImagingExtrasRotate);
    host.Connect();
    Number(FeedImage(host.scheduler, 0, {kSize, kSize}));
    ASSERT_EQ(host.SetDouble(kAngle, 90.0), S_OK);
    ASSERT_EQ(host.SetDouble(kX, (kSize - 1) / 2.0), S_OK);
    ASSERT_EQ(host.SetDouble(kY, (kSize - 1) / 2.0), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    IplImage* out = OutputImage(host.scheduler);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->width, kSize);
    // The source pixel (x, y) lands at column y, row size - 1 - x.
    for (int v = 0; v < kSize; ++v)
        for (int u = 0; u < kSize; ++u)
            EXPECT_EQ(At<std::uint8_t>(out, u, v), (kSize - 1 - v) + 10 * u) << u << "," << v;
}

TEST(Rotate, CornersTheTurnedImageLeavesAreZeroEveryPass) {
    for (int interpolation : {0, 1, 2}) {
        SCOPED_TRACE(interpolation);
        GenericHost host(CLSID_ImagingExtrasRotate);
        host.Connect();
        extrastest::Fill8(FeedImage(host.scheduler, 0, {21, 21}), 200);
        ASSERT_EQ(host.SetDouble(kAngle, 45.0), S_OK);
        ASSERT_EQ(host.SetDouble(kX, 10.0), S_OK);
        ASSERT_EQ(host.SetDouble(kY, 10.0), S_OK);
        ASSERT_EQ(host.SetInt(kInterpolation, interpolation), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        IplImage* out = OutputImage(host.scheduler);
        extrastest::Fill8(out, 99);  // what the last pass left must not show through
        ASSERT_EQ(host.Execute(), S_OK);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{20, 0}, std::pair{0, 20}, std::pair{20, 20}})
            EXPECT_EQ(At<std::uint8_t>(out, x, y), 0) << x << "," << y;
        EXPECT_EQ(At<std::uint8_t>(out, 10, 10), 200);
    }
}

TEST(Rotate, RefusesAnInputWithoutFormat) {
    GenericHost host(CLSID_ImagingExtrasRotate);
    host.Connect();
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{
                  "CRotate::Init -- Failed to get the initialization data of the input link\n"});
}

enum { kImage, kXMatrix, kYMatrix };
enum { kNormalize, kRemapInterpolation };

IDTMatrix* FeedRealMatrix(gentest::GenericScheduler& scheduler, int ID, int rows, int columns,
                          std::vector<double> elements) {
    auto* matrix = extrastest::As<IDTMatrix>(
        scheduler.SetInput(ID, CLSID_DTMatrix, extrastest::MatrixInit(true, rows, columns)),
        IID_IDTMatrix);
    elements.resize(static_cast<std::size_t>(rows) * columns);
    EXPECT_EQ(matrix->SetDoubleMatrix(elements.data()), S_OK);
    return matrix;
}

TEST(Remap, MatricesMustBeRealAndWidthByHeight) {
    struct Case {
        const char* name;
        bool real;
        int xRows, xColumns, yRows, yColumns;
        const char* message;  // nullptr: accepted
    };
    const Case cases[] = {
        {"width x height", true, 320, 240, 320, 240, nullptr},
        {"X height x width", true, 240, 320, 320, 240,
         "CRemap::Init -- Invalid Dimension X Input Matrix\n"},
        {"Y height x width", true, 320, 240, 240, 320,
         "CRemap::Init -- Invalid Dimension Y Input Matrix\n"},
        {"integer", false, 320, 240, 320, 240, "CRemap::Init -- Only Double Matrix\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_ImagingExtrasRemap);
        host.Connect();
        FeedImage(host.scheduler, kImage, {320, 240});
        host.scheduler.SetInput(kXMatrix, CLSID_DTMatrix,
                                extrastest::MatrixInit(c.real, c.xRows, c.xColumns));
        host.scheduler.SetInput(kYMatrix, CLSID_DTMatrix,
                                extrastest::MatrixInit(c.real, c.yRows, c.yColumns));
        EXPECT_EQ(host.Init(), c.message == nullptr ? S_OK : E_FAIL);
        const auto errors = host.manager.Texts(ZTRM_ERROR_LEVEL);
        if (c.message == nullptr)
            EXPECT_TRUE(errors.empty());
        else
            EXPECT_EQ(errors, std::vector<std::string>{c.message});
    }
}

// The source coordinates of every output pixel, one element a pixel at index y x width + x.
TEST(Remap, NormalizeBlendsTheMatricesWithTheIdentity) {
    constexpr int kWidth = 6;
    constexpr int kHeight = 4;
    std::vector<double> mirrorX;
    std::vector<double> sameY;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            mirrorX.push_back(kWidth - 1 - x);
            sameY.push_back(y);
        }
    struct Case {
        double normalize;
        bool mirrored;
    };
    for (const Case c : {Case{0.0, true}, Case{1.0, false}}) {
        SCOPED_TRACE(c.normalize);
        GenericHost host(CLSID_ImagingExtrasRemap);
        host.Connect();
        IplImage* in = FeedImage(host.scheduler, kImage, {kWidth, kHeight});
        Number(in);
        FeedRealMatrix(host.scheduler, kXMatrix, kWidth, kHeight, mirrorX);
        FeedRealMatrix(host.scheduler, kYMatrix, kWidth, kHeight, sameY);
        ASSERT_EQ(host.SetDouble(kNormalize, c.normalize), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Start(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        IplImage* out = OutputImage(host.scheduler);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                EXPECT_EQ(At<std::uint8_t>(out, x, y), (c.mirrored ? kWidth - 1 - x : x) + 10 * y)
                    << x << "," << y;
        ASSERT_EQ(host.Stop(), S_OK);
    }
}

TEST(Transpose, PixelAtColumnXRowYMovesToColumnYRowX) {
    struct Case {
        const char* name;
        extrastest::ImageFormat format;
    };
    const Case cases[] = {
        {"352 x 288 gray", {352, 288}},
        {"odd colour rows", {7, 5, IPL_DEPTH_8U, 3}},
        {"planar colour", {6, 3, IPL_DEPTH_8U, 3, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_ImagingExtrasTranspose);
        host.Connect();
        IplImage* in = FeedImage(host.scheduler, 0, c.format);
        const int perRow = c.format.pixelOrder ? c.format.channels : 1;
        auto element = [&](IplImage* image, int x, int y, int k) -> std::uint8_t& {
            const int plane = c.format.pixelOrder ? 0 : k;
            const int at = c.format.pixelOrder ? x * perRow + k : x;
            return At<std::uint8_t>(image, at, y + plane * image->height);
        };
        for (int k = 0; k < c.format.channels; ++k)
            for (int y = 0; y < c.format.height; ++y)
                for (int x = 0; x < c.format.width; ++x)
                    element(in, x, y, k) = static_cast<std::uint8_t>(x * 7 + y * 13 + k * 101);
        ASSERT_EQ(host.Init(), S_OK);
        const ZTR_IMAGE_INIT_DATA out = extrastest::ImageRecord(host.scheduler.OutputInitData(0));
        EXPECT_EQ(out.iWidth, c.format.height);
        EXPECT_EQ(out.iHeight, c.format.width);
        ASSERT_EQ(host.Execute(), S_OK);
        IplImage* image = OutputImage(host.scheduler);
        ASSERT_NE(image, nullptr);
        for (int k = 0; k < c.format.channels; ++k)
            for (int y = 0; y < c.format.height; ++y)
                for (int x = 0; x < c.format.width; ++x)
                    ASSERT_EQ(element(image, y, x, k), element(in, x, y, k))
                        << x << "," << y << "," << k;
    }
}

}  // namespace
