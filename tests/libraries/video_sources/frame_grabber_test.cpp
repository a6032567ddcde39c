// FrameGrabber on the capture layer's own sources: the device list, the output format of every
// type, upright pixels, frames never torn when they come faster than the block runs, no wake after
// Stop, an unplugged device reported once, and the clear refusals of a busy device, a size the
// device cannot give and a device index that names none.
#include <gtest/gtest.h>

#include <algorithm>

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

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kDevice = 0, kType = 3, kWidth = 4, kHeight = 5, kFps = 6, kSignalType = 7 };
enum { kRGB24 = 0, kYUV9 = 1, kY8 = 2, kYUV12 = 3 };
constexpr const char kNotInitialized[] = "FrameGrabber::Init - Direct Show Graph not Initialized\n";

void Configure(GenericHost& host, const char* device, int type, int width, int height,
               double fps = 100.0) {
    host.Connect();
    ASSERT_EQ(host.SetInt(kDevice, videotest::DeviceIndex(device)), S_OK);
    ASSERT_EQ(host.SetInt(kType, type), S_OK);
    ASSERT_EQ(host.SetInt(kWidth, width), S_OK);
    ASSERT_EQ(host.SetInt(kHeight, height), S_OK);
    ASSERT_EQ(host.SetDouble(kFps, fps), S_OK);
}

TEST(FrameGrabber, OffersTheDevicesPresentWithTheDefaults) {
    GenericHost host(CLSID_FrameGrabber);
    const ZTR_BLOCK_INFO* info = host.Info();
    const auto devices = ztr::capture::ListDevices();
    const ZTR_PARAM_INFO& device = info->pParam[0];
    ASSERT_EQ(device.iNumOptions, static_cast<int>(devices.size()));
    EXPECT_STREQ(device.pOptions[device.iNumOptions - 2], "Zontara Test Pattern");
    EXPECT_STREQ(device.pOptions[device.iNumOptions - 1], "Zontara Loopback");
    host.Connect();
    EXPECT_EQ(host.GetInt(kDevice), 0);
    EXPECT_EQ(host.GetInt(kType), kRGB24);
    EXPECT_EQ(host.GetInt(kWidth), 352);
    EXPECT_EQ(host.GetInt(kHeight), 288);
    EXPECT_EQ(host.GetInt(kSignalType), 4);
}

TEST(FrameGrabber, DeclaresTheOutputOfEachTypeAndDeliversItUpright) {
    struct Case {
        int type;
        int channels;
        ZTR_IMAGE_COLOR_MODEL model;
    };
    const Case cases[] = {{kRGB24, 3, ZTR_IMAGE_BGR},
                          {kYUV9, 3, ZTR_IMAGE_YUV},
                          {kY8, 1, ZTR_IMAGE_GRAY},
                          {kYUV12, 3, ZTR_IMAGE_YUV}};
    const FrameFormat frame{PixelFormat::Bgr24, 320, 16};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GenericHost host(CLSID_FrameGrabber);
        Configure(host, "Zontara Loopback", c.type, frame.width, frame.height);
        ASSERT_EQ(host.Init(), S_OK)
            << ::testing::PrintToString(host.manager.Texts(ZTRM_ERROR_LEVEL));
        const ZTR_IMAGE_INIT_DATA format = videotest::OutputFormat(host);
        EXPECT_EQ(format.iWidth, frame.width);
        EXPECT_EQ(format.iHeight, frame.height);
        EXPECT_EQ(format.iDepth, IPL_DEPTH_8U);
        EXPECT_EQ(format.iNumberOfChannels, c.channels);
        EXPECT_EQ(format.eColorModel, c.model);
        EXPECT_NE(format.bFlipped, 0);
        EXPECT_NE(format.bPixelOrder, 0);
        ASSERT_EQ(host.Check(), S_OK);
        ASSERT_EQ(host.Start(), S_OK);
        ASSERT_TRUE(ztr::capture::loopback::PushFrame(videotest::Pattern(77, frame)));
        ASSERT_TRUE(videotest::RunOnce(host));
        const IplImage* image = videotest::OutputImage(host);
        ASSERT_NE(image, nullptr);
        const std::vector<std::uint8_t> picture = videotest::PictureOf(*image);
        if (c.type == kRGB24) {
            EXPECT_EQ(picture, videotest::Pattern(77, frame));
        } else {
            // The counter's cells are black and white in the first channel of every model.
            const bool gray = c.type == kY8;
            EXPECT_EQ(
                ztr::capture::ReadPatternCounter(
                    {gray ? PixelFormat::Gray8 : PixelFormat::Bgr24, frame.width, frame.height},
                    picture.data(), static_cast<std::size_t>(frame.width) * (gray ? 1 : 3)),
                77U);
        }
        host.Stop();
        host.Done();
    }
}

TEST(FrameGrabber, NeverDeliversATornFrameWhenFramesComeFasterThanItRuns) {
    const FrameFormat frame{PixelFormat::Bgr24, 64, 48};
    GenericHost host(CLSID_FrameGrabber);
    Configure(host, "Zontara Test Pattern", kRGB24, frame.width, frame.height, 200.0);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    std::uint32_t last = 0;
    for (int pass = 0; pass < 25; ++pass) {
        ASSERT_TRUE(videotest::WaitForWake(host));
        std::this_thread::sleep_for(std::chrono::milliseconds(pass % 3 * 7));  // a slow pass
        ASSERT_EQ(host.Execute(), S_OK);
        const std::vector<std::uint8_t> picture =
            videotest::PictureOf(*videotest::OutputImage(host));
        const std::uint32_t n = ztr::capture::ReadPatternCounter(frame, picture.data(), 64 * 3);
        EXPECT_EQ(picture, videotest::Pattern(n, frame)) << "pass " << pass;
        EXPECT_GE(n, last);
        last = n;
    }
    host.Stop();
    host.Done();
}

TEST(FrameGrabber, IsNotWokenAfterStop) {
    const FrameFormat frame{PixelFormat::Bgr24, 8, 8};
    GenericHost host(CLSID_FrameGrabber);
    Configure(host, "Zontara Loopback", kRGB24, frame.width, frame.height);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_TRUE(ztr::capture::loopback::PushFrame(videotest::Pattern(1, frame)));
    ASSERT_TRUE(videotest::WaitForWake(host));
    ASSERT_TRUE(ztr::capture::loopback::PushFrame(videotest::Pattern(2, frame)));
    ASSERT_EQ(host.Stop(), S_OK);
    EXPECT_FALSE(ztr::capture::loopback::PushFrame(videotest::Pattern(3, frame)));
    EXPECT_FALSE(videotest::WaitForWake(host, 100));
    // Started again, it runs on.
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_TRUE(ztr::capture::loopback::PushFrame(videotest::Pattern(4, frame)));
    ASSERT_TRUE(videotest::RunOnce(host));
    EXPECT_EQ(videotest::PictureOf(*videotest::OutputImage(host)), videotest::Pattern(4, frame));
    host.Stop();
    host.Done();
}

TEST(FrameGrabber, ReportsAnUnpluggedDeviceOnceAndStopsProducing) {
    const FrameFormat frame{PixelFormat::Bgr24, 8, 8};
    GenericHost host(CLSID_FrameGrabber);
    Configure(host, "Zontara Loopback", kRGB24, frame.width, frame.height);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_TRUE(ztr::capture::loopback::PushFrame(videotest::Pattern(1, frame)));
    ASSERT_TRUE(videotest::RunOnce(host));
    const std::size_t published = host.scheduler.Published(0).size();
    ztr::capture::loopback::Unplug();
    ASSERT_TRUE(videotest::RunOnce(host));
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"FrameGrabber::Execute - the device was unplugged\n"});
    EXPECT_EQ(host.scheduler.Published(0).size(), published);
    host.Stop();
    host.Done();
}

TEST(FrameGrabber, RefusesClearlyWhatItCannotOpen) {
    GenericHost holder(CLSID_FrameGrabber);
    Configure(holder, "Zontara Test Pattern", kRGB24, 16, 16);
    ASSERT_EQ(holder.Init(), S_OK);
    struct Case {
        const char* device;  // nullptr: an index past the list
        int width, height;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"Zontara Test Pattern",
         16,
         16,
         {"FrameGrabber::Init - the device is in use by another block\n", kNotInitialized}},
        {"Zontara Loopback",
         0,
         288,
         {"FrameGrabber::Init - MediaType not supported\n", kNotInitialized}},
        {nullptr, 16, 16, {"FrameGrabber::Init - no device\n", kNotInitialized}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errors.front());
        GenericHost host(CLSID_FrameGrabber);
        Configure(host, c.device != nullptr ? c.device : "Zontara Loopback", kRGB24, c.width,
                  c.height);
        if (c.device == nullptr) {
            ASSERT_EQ(host.SetInt(kDevice, 99), S_OK);
        }
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), c.errors);
        host.Done();
    }
    holder.Done();
}

}  // namespace
