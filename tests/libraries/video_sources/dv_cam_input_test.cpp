// DVCamInput on the DV loopback camera: the two severe messages without a camera, the picture
// size of each standard and decoder resolution (PAL kept without a tape), upright frames, and no
// wake after Stop.
#include <gtest/gtest.h>

#include "platform/capture/dv_devices.h"
#include "platform/capture/loopback.h"
#include "platform/capture/test_pattern.h"
#include "video_ids.h"
#include "video_test_support.h"

namespace {

using gentest::GenericHost;
using namespace ztr::capture;

// The camera for the life of a test, removed after it.
struct CameraGuard {
    explicit CameraGuard(std::optional<loopback::DvCamera> camera) {
        loopback::SetDvCamera(camera);
    }
    ~CameraGuard() { loopback::SetDvCamera(std::nullopt); }
};

TEST(DVCamInput, WithoutACameraSendsExactlyTheTwoSevereMessages) {
    CameraGuard none(std::nullopt);
    GenericHost host(CLSID_DVCamInput);
    host.Connect();
    EXPECT_EQ(host.Init(), E_FAIL);
    const auto messages = host.manager.Messages();
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(messages[0].text, "DVCamInput::DV Cam not Connnected\n");
    EXPECT_EQ(messages[1].text, "DVCamInput::Try turn on your DV Cam\n");
    EXPECT_EQ(messages[0].level, ZTRM_SEVERE_ERROR_LEVEL);
    EXPECT_EQ(messages[1].level, ZTRM_SEVERE_ERROR_LEVEL);
    host.Done();
}

TEST(DVCamInput, TakesItsPictureSizeFromTheStandardAndTheDecoderResolution) {
    struct Case {
        DvStandard standard;
        DvResolution resolution;
        bool tape;
        int width, height;
    };
    const Case cases[] = {
        {DvStandard::Pal, DvResolution::Half, true, 360, 288},
        {DvStandard::Ntsc, DvResolution::Half, true, 360, 240},
        {DvStandard::Ntsc, DvResolution::Full, true, 720, 480},
        {DvStandard::Pal, DvResolution::Dc, true, 88, 72},
        {DvStandard::Ntsc, DvResolution::Half, false, 360, 288},  // no tape: PAL stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        CameraGuard camera(loopback::DvCamera{c.standard, c.resolution, c.tape});
        GenericHost host(CLSID_DVCamInput);
        host.Connect();
        ASSERT_EQ(host.Init(), S_OK);
        const ZTR_IMAGE_INIT_DATA format = videotest::OutputFormat(host);
        EXPECT_EQ(format.iWidth, c.width);
        EXPECT_EQ(format.iHeight, c.height);
        EXPECT_EQ(format.iNumberOfChannels, 3);
        EXPECT_EQ(format.eColorModel, ZTR_IMAGE_BGR);
        EXPECT_NE(format.bFlipped, 0);
        host.Done();
    }
}

TEST(DVCamInput, DeliversTheCamerasFramesUprightAndIsNotWokenAfterStop) {
    CameraGuard camera(loopback::DvCamera{DvStandard::Pal, DvResolution::Dc, true, true});
    const FrameFormat frame{PixelFormat::Bgr24, 88, 72};
    GenericHost host(CLSID_DVCamInput);
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Check(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    for (std::uint64_t n : {3ULL, 4ULL}) {
        ASSERT_TRUE(loopback::PushFrame(videotest::Pattern(n, frame)));
        ASSERT_TRUE(videotest::RunOnce(host));
        EXPECT_EQ(videotest::PictureOf(*videotest::OutputImage(host)),
                  videotest::Pattern(n, frame));
    }
    ASSERT_EQ(host.Stop(), S_OK);
    EXPECT_FALSE(loopback::PushFrame(videotest::Pattern(5, frame)));
    EXPECT_FALSE(videotest::WaitForWake(host, 100));
    host.Done();
}

}  // namespace
