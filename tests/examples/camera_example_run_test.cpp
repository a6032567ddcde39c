// camera.ztr as users run it: the real program opens the patch, Lock and Start runs it, and the
// region display's window is grabbed (pictures in the build tree) and checked. On this machine
// the first device is the generated test pattern, shown at 1280 x 720 as it was drawn; with a USB
// webcam that gives 1280 x 720 only as MJPEG (the capture layer's V4L2 code on a fake device
// installed in place of the system's calls) the window shows the camera's picture, decoded.
#include <gtest/gtest.h>

#include <linux/videodev2.h>

#include <QtGui/QImage>

#include <cstdint>
#include <vector>

#include "app_test_environment.h"
#include "compressed_frames.h"
#include "fake_v4l2.h"
#include "platform/capture/test_pattern.h"
#include "platform/capture/v4l2_io.h"
#include "run_and_grab.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new apptest::ApplicationEnvironment(
        {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_GENERIC_LIBRARY_PATH,
         ZTR_IMAGING_DATATYPE_PATH, ZTR_IMAGING_LIBRARY_PATH, ZTR_VIDEO_SOURCES_PATH}));

using examplestest::RunAndGrab;
using ztr::capture::FrameFormat;
using ztr::capture::PixelFormat;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const FrameFormat kColour{PixelFormat::Bgr24, kWidth, kHeight};

std::vector<std::uint8_t> Pattern(std::uint64_t n) {
    std::vector<std::uint8_t> frame(ztr::capture::FrameBytes(kColour));
    ztr::capture::DrawTestPattern(n, kColour, frame.data());
    return frame;
}

// The window's picture as Bgr24 rows, top-down.
std::vector<std::uint8_t> BgrOf(const QImage& image) {
    std::vector<std::uint8_t> bgr;
    bgr.reserve(static_cast<std::size_t>(image.width()) * image.height() * 3);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            bgr.push_back(static_cast<std::uint8_t>(qBlue(pixel)));
            bgr.push_back(static_cast<std::uint8_t>(qGreen(pixel)));
            bgr.push_back(static_cast<std::uint8_t>(qRed(pixel)));
        }
    }
    return bgr;
}

TEST(CameraExampleRun, ShowsTheTestPatternAt1280x720WithoutACamera) {
    const QImage shot =
        RunAndGrab("camera.ztr", QStringLiteral("camera picture"), "camera_test_pattern.png");
    ASSERT_FALSE(shot.isNull()) << "the region display never showed";
    ASSERT_EQ(shot.width(), kWidth);
    ASSERT_EQ(shot.height(), kHeight);
    const auto shown = BgrOf(shot);
    const std::uint32_t n = ztr::capture::ReadPatternCounter(kColour, shown.data(), kWidth * 3);
    EXPECT_GT(n, 0U) << "frames went by";
    EXPECT_EQ(shown, Pattern(n)) << "frame " << n;
}

TEST(CameraExampleRun, ShowsAWebcamsMjpegPictureDecoded) {
    constexpr int kPictures = 4;
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int n = 0; n < kPictures; ++n) {
        pictures.push_back(Pattern(static_cast<std::uint64_t>(n)));
    }
    const auto jpegs =
        compressedtest::Encode(compressedtest::Codec::Mjpeg, pictures, kWidth, kHeight);
    fakev4l2::FakeV4l2 webcam;
    webcam.card = "Fake HD Webcam";
    webcam.fourccs = {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG};
    webcam.sizesOf[V4L2_PIX_FMT_YUYV] = {{640, 480}, {320, 240}};
    webcam.sizesOf[V4L2_PIX_FMT_MJPEG] = {{1280, 720}, {640, 480}};
    webcam.makeFrame = [&jpegs](std::uint64_t n, std::uint8_t* data, std::size_t bytes) {
        const auto& jpeg = jpegs[n % jpegs.size()];
        std::copy(jpeg.begin(), jpeg.begin() + std::min(bytes, jpeg.size()), data);
    };
    webcam.bytesUsed = [&jpegs](std::uint64_t n) {
        return static_cast<std::uint32_t>(jpegs[n % jpegs.size()].size());
    };
    fakev4l2::FakeBus bus({&webcam});
    ztr::capture::InstallV4l2(&bus);
    const QImage shot =
        RunAndGrab("camera.ztr", QStringLiteral("camera picture"), "camera_mjpeg_webcam.png");
    ztr::capture::InstallV4l2(nullptr);
    ASSERT_FALSE(shot.isNull()) << "the region display never showed";
    ASSERT_EQ(shot.width(), kWidth);
    ASSERT_EQ(shot.height(), kHeight);
    EXPECT_EQ(webcam.Format().pixelformat, static_cast<std::uint32_t>(V4L2_PIX_FMT_MJPEG));
    const auto shown = BgrOf(shot);
    const std::uint32_t n = ztr::capture::ReadPatternCounter(kColour, shown.data(), kWidth * 3);
    ASSERT_LT(n, static_cast<std::uint32_t>(kPictures)) << "a picture the camera sent";
    EXPECT_LT(compressedtest::Compare(shown, pictures[n]).mean, 2.5) << "frame " << n;
}

}  // namespace
