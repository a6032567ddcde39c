// The video blocks on cameras as users have them, through the capture layer's real V4L2 code on
// the fake device installed in place of the system's calls: a USB webcam whose 1280 x 720 is
// MJPEG only, an analog capture card set to NTSC, an RGB and an infrared node on one USB port,
// and a camera pulled out while the patch runs. Pictures are checked against what was fed in.
#include <gtest/gtest.h>

#include <linux/videodev2.h>

#include "compressed_frames.h"
#include "fake_v4l2.h"
#include "platform/capture/capture_device.h"
#include "platform/capture/test_pattern.h"
#include "video_ids.h"
#include "video_test_support.h"

namespace {

using fakev4l2::FakeBus;
using fakev4l2::FakeV4l2;
using gentest::GenericHost;
using ztr::capture::FrameFormat;
using ztr::capture::PixelFormat;

enum { kDevice = 0, kType = 3, kWidth = 4, kHeight = 5, kFps = 6, kSignalType = 7 };
enum { kNtscM = 1, kPalB = 4 };

// The fake devices stand behind the layer's device list for the life of the object.
class Installed {
public:
    explicit Installed(std::vector<FakeV4l2*> nodes) : m_bus(std::move(nodes)) {
        ztr::capture::InstallV4l2(&m_bus);
    }
    ~Installed() { ztr::capture::InstallV4l2(nullptr); }

private:
    FakeBus m_bus;
};

void Configure(GenericHost& host, int device, int width, int height) {
    host.Connect();
    ASSERT_EQ(host.SetInt(kDevice, device), S_OK);
    ASSERT_EQ(host.SetInt(kType, 0), S_OK);
    ASSERT_EQ(host.SetInt(kWidth, width), S_OK);
    ASSERT_EQ(host.SetInt(kHeight, height), S_OK);
}

TEST(CameraDevices, AWebcamsMjpegOnlySizeComesOutAsThePictureItSent) {
    constexpr int kPictures = 6;
    const FrameFormat colour{PixelFormat::Bgr24, 1280, 720};
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int n = 0; n < kPictures; ++n) {
        pictures.push_back(videotest::Pattern(static_cast<std::uint64_t>(n), colour));
    }
    const auto jpegs =
        compressedtest::Encode(compressedtest::Codec::Mjpeg, pictures, colour.width, colour.height);
    FakeV4l2 webcam;
    webcam.card = "Fake HD Webcam";
    webcam.fourccs = {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG};
    webcam.sizesOf[V4L2_PIX_FMT_YUYV] = {{640, 480}, {320, 240}};
    webcam.sizesOf[V4L2_PIX_FMT_MJPEG] = {{1280, 720}, {640, 480}, {320, 240}};
    webcam.makeFrame = [&jpegs](std::uint64_t n, std::uint8_t* data, std::size_t bytes) {
        const auto& jpeg = jpegs[n % jpegs.size()];
        std::copy(jpeg.begin(), jpeg.begin() + std::min(bytes, jpeg.size()), data);
    };
    webcam.bytesUsed = [&jpegs](std::uint64_t n) {
        return static_cast<std::uint32_t>(jpegs[n % jpegs.size()].size());
    };
    Installed installed({&webcam});
    GenericHost host(CLSID_FrameGrabber);
    Configure(host, videotest::DeviceIndex("Fake HD Webcam"), colour.width, colour.height);
    ASSERT_EQ(host.Init(), S_OK) << ::testing::PrintToString(host.manager.Texts(ZTRM_ERROR_LEVEL));
    EXPECT_EQ(webcam.Format().pixelformat, static_cast<std::uint32_t>(V4L2_PIX_FMT_MJPEG));
    ASSERT_EQ(host.Start(), S_OK);
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_TRUE(videotest::RunOnce(host));
        const auto picture = videotest::PictureOf(*videotest::OutputImage(host));
        const std::uint32_t n = ztr::capture::ReadPatternCounter(colour, picture.data(), 1280 * 3);
        const auto difference = compressedtest::Compare(picture, pictures[n % kPictures]);
        EXPECT_LT(difference.mean, 2.5) << "frame " << n;
    }
    host.Stop();
    host.Done();
}

TEST(CameraDevices, AnAnalogCardKeepsItsStandardUntilTheUserPicksOne) {
    FakeV4l2 card;
    card.card = "Fake TV Card";
    card.hasStandards = true;
    card.SetStandard(V4L2_STD_NTSC_M);
    Installed installed({&card});
    GenericHost host(CLSID_FrameGrabber);
    Configure(host, videotest::DeviceIndex("Fake TV Card"), 320, 240);
    EXPECT_EQ(host.GetInt(kSignalType), kNtscM) << "the card's own standard";
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(card.Standard(), static_cast<v4l2_std_id>(V4L2_STD_NTSC_M));
    host.Done();
    // The user picks PAL B.
    ASSERT_EQ(host.SetInt(kSignalType, kPalB), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(card.Standard(), static_cast<v4l2_std_id>(V4L2_STD_PAL_B));
    host.Done();
}

TEST(CameraDevices, TwoNodesOnOneUsbPortRunSideBySide) {
    FakeV4l2 rgb;
    FakeV4l2 infrared;
    rgb.card = "Fake Depth Camera";
    infrared.card = "Fake Depth Camera";
    infrared.node = "/dev/video9";
    infrared.fd = 99;
    for (FakeV4l2* camera : {&rgb, &infrared}) {
        camera->busInfo = "usb-0000:00:14.0-3";
        const std::uint8_t level = camera == &rgb ? 60 : 200;
        camera->makeFrame = [level](std::uint64_t, std::uint8_t* data, std::size_t bytes) {
            for (std::size_t i = 0; i < bytes; ++i) {
                data[i] = i % 2 == 0 ? level : 128;  // YUYV: flat luma, neutral chroma
            }
        };
    }
    Installed installed({&rgb, &infrared});
    GenericHost first(CLSID_FrameGrabber);
    GenericHost second(CLSID_FrameGrabber);
    Configure(first, 0, 320, 240);
    Configure(second, 1, 320, 240);
    ASSERT_EQ(first.Init(), S_OK) << ::testing::PrintToString(
        first.manager.Texts(ZTRM_ERROR_LEVEL));
    ASSERT_EQ(second.Init(), S_OK)
        << ::testing::PrintToString(second.manager.Texts(ZTRM_ERROR_LEVEL));
    ASSERT_EQ(first.Start(), S_OK);
    ASSERT_EQ(second.Start(), S_OK);
    ASSERT_TRUE(videotest::RunOnce(first));
    ASSERT_TRUE(videotest::RunOnce(second));
    // Each block shows its own node's picture.
    EXPECT_LT(videotest::PictureOf(*videotest::OutputImage(first))[0], 100);
    EXPECT_GT(videotest::PictureOf(*videotest::OutputImage(second))[0], 150);
    first.Stop();
    second.Stop();
    first.Done();
    second.Done();
}

TEST(CameraDevices, ACameraPulledOutWhileRunningIsReportedOnce) {
    FakeV4l2 camera;
    camera.card = "Fake Camera";
    camera.framesBeforeUnplug = 3;
    Installed installed({&camera});
    GenericHost host(CLSID_FrameGrabber);
    Configure(host, videotest::DeviceIndex("Fake Camera"), 320, 240);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    for (int pass = 0; pass < 6 && host.manager.Texts(ZTRM_ERROR_LEVEL).empty(); ++pass) {
        ASSERT_TRUE(videotest::RunOnce(host));
    }
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(
        host.manager.Texts(ZTRM_ERROR_LEVEL),
        std::vector<std::string>{"FrameGrabber::Execute - the device stopped: No such device\n"});
    EXPECT_TRUE(camera.Gone());
    host.Stop();
    host.Done();
    // Gone from the list, and a new block cannot open it.
    EXPECT_EQ(videotest::DeviceIndex("Fake Camera"), -1);
}

}  // namespace
