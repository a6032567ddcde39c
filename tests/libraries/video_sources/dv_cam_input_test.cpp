// DVCamInput on the DV loopback camera: the two severe messages without a camera (and once why
// there is none), the picture size of each standard and decoder resolution (PAL kept without a
// tape), DV frames made by ffmpeg decoded through the path a camcorder's frames take, upright
// frames, and no wake after Stop.
#include <gtest/gtest.h>

#include "compressed_frames.h"
#include "dv_clips.h"
#include "platform/capture/dv_devices.h"
#include "platform/capture/loopback.h"
#include "platform/capture/test_pattern.h"
#include "temp_folder.h"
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

TEST(DVCamInput, WithoutACameraSendsTheTwoSevereMessagesAndOnceWhyThereIsNone) {
    CameraGuard none(std::nullopt);
    const std::string problem = DvBusProblem();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        GenericHost host(CLSID_DVCamInput);
        host.Connect();
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
                  (std::vector<std::string>{"DVCamInput::DV Cam not Connnected\n",
                                            "DVCamInput::Try turn on your DV Cam\n"}));
        // A machine without a FireWire bus is told so the first time only.
        const auto said = host.manager.Texts(ZTRM_WARNING_LEVEL);
        if (attempt == 0 && !problem.empty()) {
            EXPECT_EQ(said, std::vector<std::string>{"DVCamInput::" + problem +
                                                     ": a DV camcorder needs a FireWire port\n"});
        } else {
            EXPECT_TRUE(said.empty());
        }
        EXPECT_EQ(host.manager.Messages().size(), 2U + said.size());
        host.Done();
    }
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

TEST(DVCamInput, DecodesTheDvFramesACamcorderSendsUpright) {
    const auto clip =
        dvtest::MakeClip(tempfolder::OwnTempFolder("dv-cam-input-test"), DvStandard::Pal, 3);
    ASSERT_EQ(clip.dvFrames.size(), 3U) << "ffmpeg makes the DV stream";
    loopback::DvCamera dv{DvStandard::Pal, DvResolution::Half, true};
    dv.dvStream = true;
    CameraGuard camera(dv);
    GenericHost host(CLSID_DVCamInput);
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    for (std::size_t n = 0; n < clip.dvFrames.size(); ++n) {
        ASSERT_TRUE(loopback::PushDvFrame(clip.dvFrames[n]));
        ASSERT_TRUE(videotest::RunOnce(host));
        const auto picture = videotest::PictureOf(*videotest::OutputImage(host));
        EXPECT_LT(
            compressedtest::Compare(picture, dvtest::Shrink(clip.pictures[n], 720, 576, 2)).mean,
            3.5)
            << "frame " << n;
    }
    ASSERT_EQ(host.Stop(), S_OK);
    EXPECT_FALSE(loopback::PushDvFrame(clip.dvFrames[0]));
    EXPECT_FALSE(videotest::WaitForWake(host, 100));
    host.Done();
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
