// FrameGrabberV4W on the capture layer's own sources: the frame period asked for, the output of
// each mode (planar chroma repeated over its block), one frame handed over at a time and in
// order, Stop releasing a waiting device thread, "Refresh" off keeping the picture, the enable
// rules of the editor, and the words of each refusal.
#include <gtest/gtest.h>

#include <algorithm>

#include "frame_period.h"
#include "platform/capture/capture_device.h"
#include "platform/capture/loopback.h"
#include "platform/capture/test_pattern.h"
#include "platform/sync.h"
#include "video_ids.h"
#include "video_test_support.h"

namespace {

using gentest::GenericHost;
using ztr::capture::FrameFormat;
using ztr::capture::PixelFormat;
namespace loopback = ztr::capture::loopback;

enum { kDeviceIndex = 0, kMode = 1, kFps = 2, kWidth = 3, kHeight = 4, kRefresh = 5 };
enum { kFormatDialog = 0, kColor = 1, kBlackWhite = 2 };

void Configure(GenericHost& host, const char* device, int mode, int width, int height,
               double fps = 100.0) {
    host.Connect();
    ASSERT_EQ(host.SetInt(kDeviceIndex, videotest::DeviceIndex(device)), S_OK);
    ASSERT_EQ(host.SetInt(kMode, mode), S_OK);
    ASSERT_EQ(host.SetInt(kWidth, width), S_OK);
    ASSERT_EQ(host.SetInt(kHeight, height), S_OK);
    ASSERT_EQ(host.SetDouble(kFps, fps), S_OK);
    host.manager.ClearCalls();
}

TEST(FrameGrabberV4W, AsksForTheFramePeriodOfItsFpsAndSaysWhatItOpened) {
    struct Case {
        double fps;
        DWORD periodUs;
    };
    const Case cases[] = {{25.0, 40000}, {0.001, 1000000000}, {30.0, 33333}, {100.0, 10000}};
    for (const Case& c : cases) {
        EXPECT_EQ(ztr::video::FramePeriodUs(c.fps), c.periodUs) << c.fps;
    }
    GenericHost host(CLSID_FrameGrabberV4W);
    Configure(host, "Zontara Test Pattern", kColor, 16, 8, 25.0);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.manager.Texts(ZTRM_MESSAGE_LEVEL),
              std::vector<std::string>{"Capture succesfully initialized. Device: Zontara "
                                       "Test Pattern; Version info not present\n"});
    host.Done();
}

TEST(FrameGrabberV4W, DeclaresTheOutputOfEachModeAndCopiesPlanarChromaOverItsBlock) {
    struct Case {
        int mode;
        FrameFormat device;  // the device's own format, for the format-dialog mode
        int channels;
        ZTR_IMAGE_COLOR_MODEL model;
        bool flipped, planar;
    };
    const Case cases[] = {
        {kColor, {}, 3, ZTR_IMAGE_BGR, true, false},
        {kBlackWhite, {}, 1, ZTR_IMAGE_GRAY, true, false},
        {kFormatDialog, {PixelFormat::Yuv420, 32, 16}, 3, ZTR_IMAGE_YUV, false, true},
        {kFormatDialog, {PixelFormat::Yuv410, 32, 16}, 3, ZTR_IMAGE_YUV, false, true},
        {kFormatDialog, {PixelFormat::Gray8, 32, 16}, 1, ZTR_IMAGE_GRAY, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + static_cast<int>(c.device.pixels));
        loopback::SetDeviceFormat(c.device.width != 0 ? c.device
                                                      : FrameFormat{PixelFormat::Bgr24, 32, 16});
        GenericHost host(CLSID_FrameGrabberV4W);
        Configure(host, "Zontara Loopback", c.mode, 32, 16);
        ASSERT_EQ(host.Init(), S_OK)
            << ::testing::PrintToString(host.manager.Texts(ZTRM_MESSAGE_LEVEL));
        const ZTR_IMAGE_INIT_DATA format = videotest::OutputFormat(host);
        EXPECT_EQ(format.iWidth, 32);
        EXPECT_EQ(format.iHeight, 16);
        EXPECT_EQ(format.iNumberOfChannels, c.channels);
        EXPECT_EQ(format.eColorModel, c.model);
        EXPECT_EQ(format.bFlipped != 0, c.flipped);
        EXPECT_EQ(format.bPixelOrder == 0, c.planar);
        ASSERT_EQ(host.Start(), S_OK);
        const FrameFormat sent = loopback::PushFormat().value();
        ASSERT_TRUE(loopback::PushFrame(videotest::Pattern(9, sent)));
        ASSERT_TRUE(videotest::RunOnce(host));
        const std::vector<std::uint8_t> picture =
            videotest::PictureOf(*videotest::OutputImage(host));
        if (!c.planar) {
            EXPECT_EQ(picture, videotest::Pattern(9, sent));
        } else {
            const int m = ztr::capture::ChromaFactor(sent.pixels);
            const std::size_t plane = 32 * 16;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 32; ++x) {
                    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                    const std::size_t at = static_cast<std::size_t>(y * 32 + x);
                    const bool counter = y < ztr::capture::kCounterCell;
                    EXPECT_EQ(picture[plane + at],
                              counter ? 128 : ztr::capture::PatternU(x / m, y / m, 9));
                    EXPECT_EQ(picture[2 * plane + at],
                              counter ? 128 : ztr::capture::PatternV(x / m, y / m, 9));
                    if (::testing::Test::HasFailure()) {
                        return;
                    }
                }
            }
        }
        host.Stop();
        host.Done();
    }
    loopback::SetDeviceFormat({PixelFormat::Bgr24, 320, 240});
}

TEST(FrameGrabberV4W, HandsOverEveryFrameInOrderWhileTheDeviceWaits) {
    const FrameFormat frame{PixelFormat::Gray8, 16, 8};
    GenericHost host(CLSID_FrameGrabberV4W);
    Configure(host, "Zontara Loopback", kBlackWhite, frame.width, frame.height);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    for (std::uint64_t n = 1; n <= 5; ++n) {
        ASSERT_TRUE(loopback::PushFrame(videotest::Pattern(n, frame)));
    }
    for (std::uint64_t n = 1; n <= 5; ++n) {
        ASSERT_TRUE(videotest::RunOnce(host));
        EXPECT_EQ(videotest::PictureOf(*videotest::OutputImage(host)),
                  videotest::Pattern(n, frame));
    }
    host.Stop();
    host.Done();
}

TEST(FrameGrabberV4W, StopReleasesAWaitingDeviceAndNothingWakesAfter) {
    const FrameFormat frame{PixelFormat::Gray8, 16, 8};
    GenericHost host(CLSID_FrameGrabberV4W);
    Configure(host, "Zontara Loopback", kBlackWhite, frame.width, frame.height);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_TRUE(loopback::PushFrame(videotest::Pattern(1, frame)));
    ASSERT_TRUE(loopback::PushFrame(videotest::Pattern(2, frame)));
    ASSERT_TRUE(videotest::WaitForWake(host));  // the device thread now waits for frame-done
    ASSERT_EQ(host.Stop(), S_OK);               // returns without the 10-second wait
    EXPECT_FALSE(videotest::WaitForWake(host, 100));
    host.Done();
}

TEST(FrameGrabberV4W, ReportsAnUnpluggedDeviceOnceAndStopsProducing) {
    const FrameFormat frame{PixelFormat::Gray8, 16, 8};
    GenericHost host(CLSID_FrameGrabberV4W);
    Configure(host, "Zontara Loopback", kBlackWhite, frame.width, frame.height);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_TRUE(loopback::PushFrame(videotest::Pattern(1, frame)));
    ASSERT_TRUE(videotest::RunOnce(host));
    const std::size_t published = host.scheduler.Published(0).size();
    loopback::Unplug();
    ASSERT_TRUE(videotest::RunOnce(host));
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"FrameGrabberV4W::Execute - the device was unplugged\n"});
    EXPECT_EQ(host.scheduler.Published(0).size(), published);
    host.Stop();
    host.Done();
}

TEST(FrameGrabberV4W, AWakeWithoutAFrameDoesNotReleaseTheNextFrameUnread) {
    const FrameFormat frame{PixelFormat::Bgr24, 16, 8};
    GenericHost host(CLSID_FrameGrabberV4W);
    Configure(host, "Zontara Loopback", kColor, frame.width, frame.height);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    // A pass with no frame published (the scheduler's own wake).
    ASSERT_EQ(host.Execute(), S_OK);
    for (std::uint64_t n : {1ULL, 2ULL}) {
        ASSERT_TRUE(loopback::PushFrame(videotest::Pattern(n, frame)));
        ASSERT_TRUE(videotest::RunOnce(host));
        EXPECT_EQ(videotest::PictureOf(*videotest::OutputImage(host)), videotest::Pattern(n, frame))
            << "frame " << n;
    }
    host.Stop();
    host.Done();
}

TEST(FrameGrabberV4W, KeepsThePictureWithRefreshOffAndShowsItInItsIcon) {
    const FrameFormat frame{PixelFormat::Bgr24, 16, 8};
    GenericHost host(CLSID_FrameGrabberV4W);
    Configure(host, "Zontara Loopback", kColor, frame.width, frame.height);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_TRUE(loopback::PushFrame(videotest::Pattern(1, frame)));
    ASSERT_TRUE(videotest::RunOnce(host));
    ASSERT_EQ(host.SetInt(kRefresh, 0), S_OK);
    ASSERT_TRUE(loopback::PushFrame(videotest::Pattern(2, frame)));
    ASSERT_TRUE(videotest::RunOnce(host));
    EXPECT_EQ(videotest::PictureOf(*videotest::OutputImage(host)), videotest::Pattern(1, frame));
    ASSERT_EQ(host.SetInt(kRefresh, 1), S_OK);
    ASSERT_TRUE(loopback::PushFrame(videotest::Pattern(3, frame)));
    ASSERT_TRUE(videotest::RunOnce(host));
    EXPECT_EQ(videotest::PictureOf(*videotest::OutputImage(host)), videotest::Pattern(3, frame));
    const auto calls = host.manager.Calls();
    const auto off = std::find(calls.begin(), calls.end(), "SetIcon 1");
    ASSERT_NE(off, calls.end());
    EXPECT_NE(std::find(off, calls.end(), "SetIcon 0"), calls.end());
    host.Stop();
    host.Done();
}

TEST(FrameGrabberV4W, EnablesTheParametersItsModeUses) {
    struct Case {
        int mode;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {kColor, {"EnableParam -1 1", "EnableParam 6 0"}},
        {kBlackWhite, {"EnableParam -1 1", "EnableParam 6 0"}},
        {kFormatDialog, {"EnableParam -1 1", "EnableParam 3 0", "EnableParam 4 0"}},
    };
    for (const Case& c : cases) {
        GenericHost host(CLSID_FrameGrabberV4W);
        host.Connect();
        host.manager.ClearCalls();
        ASSERT_EQ(host.SetInt(kMode, c.mode), S_OK);
        EXPECT_EQ(host.manager.Calls(), c.calls);
    }
    // A refused id still ends with the rules in force.
    GenericHost host(CLSID_FrameGrabberV4W);
    host.Connect();
    host.manager.ClearCalls();
    EXPECT_EQ(host.SetInt(12, 0), E_FAIL);
    EXPECT_EQ(host.manager.Calls(),
              (std::vector<std::string>{"EnableParam -1 1", "EnableParam 6 0"}));
}

TEST(FrameGrabberV4W, SaysWhichDriverDialogItLacks) {
    struct Case {
        int command;
        const char* message;
    };
    const Case cases[] = {{6, "Video format dialog not available.\n"},
                          {7, "Video source dialog not available.\n"},
                          {8, "Video compression dialog not available.\n"}};
    for (const Case& c : cases) {
        GenericHost host(CLSID_FrameGrabberV4W);
        host.Connect();
        ASSERT_EQ(host.SetInt(kDeviceIndex, videotest::DeviceIndex("Zontara Test Pattern")), S_OK);
        host.manager.ClearCalls();
        EXPECT_EQ(host.Command(c.command), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_MESSAGE_LEVEL), std::vector<std::string>{c.message});
        const auto calls = host.manager.Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "EnableParam -1 0");
        EXPECT_EQ(calls.back(), "EnableParam 6 0");
    }
}

TEST(FrameGrabberV4W, RefusesInTheWordsOfEachInitStep) {
    struct Case {
        int device;  // -1: an index past the list
        int mode;
        FrameFormat deviceFormat;
        int width, height;
        ZTR_ERROR_LEVEL level;
        std::string text;
    };
    const int push = videotest::DeviceIndex("Zontara Loopback");
    const Case cases[] = {
        {9, kColor, {}, 16, 8, ZTRM_MESSAGE_LEVEL, "Failed to connect to capture driver.\n"},
        {push, kColor, {}, 0, 8, ZTRM_ERROR_LEVEL, "Cannot set video mode to Color (RGB24), 0x8\n"},
        {push,
         kBlackWhite,
         {},
         -4,
         8,
         ZTRM_ERROR_LEVEL,
         "Cannot set video mode to B/W (RGB8), -4x8\n"},
        {push,
         kFormatDialog,
         {PixelFormat::Yuv410, 30, 16},
         16,
         8,
         ZTRM_MESSAGE_LEVEL,
         "Capture format not supported.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.deviceFormat.width != 0) {
            loopback::SetDeviceFormat(c.deviceFormat);
        }
        GenericHost host(CLSID_FrameGrabberV4W);
        host.Connect();
        ASSERT_EQ(host.SetInt(kDeviceIndex, c.device), S_OK);
        ASSERT_EQ(host.SetInt(kMode, c.mode), S_OK);
        ASSERT_EQ(host.SetInt(kWidth, c.width), S_OK);
        ASSERT_EQ(host.SetInt(kHeight, c.height), S_OK);
        EXPECT_EQ(host.Init(), E_FAIL);
        const auto texts = host.manager.Texts(c.level);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), c.text);
        host.Done();
    }
    loopback::SetDeviceFormat({PixelFormat::Bgr24, 320, 240});
}

}  // namespace
