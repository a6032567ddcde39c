// The layer's own sources as a client meets them: listed after the cameras, every format at any
// size it can hold, paced frames whose pixels are the pattern of their sequence number, pushed
// frames in order, an unplugged device reported once, a busy device and a refused format.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/capture/capture_device.h"
#include "platform/capture/dv_devices.h"
#include "platform/capture/loopback.h"
#include "platform/capture/test_pattern.h"

namespace {

using namespace ztr::capture;

// What a stream delivered, for the test's thread to wait on.
struct Collector {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<std::uint64_t> sequences;
    std::vector<std::string> losses;
    bool keepFrames = true;

    StreamEvents Events() {
        return {[this](Frame& frame) {
                    std::lock_guard<std::mutex> guard(lock);
                    if (keepFrames) {
                        frames.push_back(frame.data);
                    }
                    sequences.push_back(frame.sequence);
                    changed.notify_all();
                },
                [this](const std::string& why) {
                    std::lock_guard<std::mutex> guard(lock);
                    losses.push_back(why);
                    changed.notify_all();
                }};
    }

    bool WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(10),
                                [&] { return sequences.size() >= count; });
    }

    bool WaitForLoss() {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(10), [&] { return !losses.empty(); });
    }
};

CaptureRequest Request(PixelFormat pixels, int width, int height, double fps = 100.0) {
    CaptureRequest request;
    request.format = {pixels, width, height};
    request.fps = fps;
    return request;
}

TEST(LoopbackSources, AreListedAfterTheCameras) {
    const auto devices = ListDevices();
    ASSERT_GE(devices.size(), 2U);
    EXPECT_EQ(devices[devices.size() - 2].name, "Zontara Test Pattern");
    EXPECT_EQ(devices[devices.size() - 2].busPath, kPatternBusPath);
    EXPECT_EQ(devices.back().name, "Zontara Loopback");
    EXPECT_EQ(devices.back().busPath, kPushBusPath);
}

TEST(PatternSource, DeliversThePatternOfEachSequenceNumberInEveryFormat) {
    const FrameFormat formats[] = {{PixelFormat::Bgr24, 160, 120},
                                   {PixelFormat::Gray8, 33, 7},
                                   {PixelFormat::Yuv420, 64, 48},
                                   {PixelFormat::Yuv410, 16, 8}};
    for (const FrameFormat& format : formats) {
        SCOPED_TRACE(PixelFormatName(format.pixels));
        Collector collector;
        OpenError error;
        auto stream =
            OpenCapture(kPatternBusPath, Request(format.pixels, format.width, format.height),
                        collector.Events(), &error);
        ASSERT_NE(stream, nullptr) << error.text;
        EXPECT_EQ(stream->Format(), format);
        std::string why;
        ASSERT_TRUE(stream->Start(&why)) << why;
        ASSERT_TRUE(collector.WaitFor(3));
        stream->Stop();
        std::lock_guard<std::mutex> guard(collector.lock);
        ASSERT_TRUE(std::is_sorted(collector.sequences.begin(), collector.sequences.end()));
        EXPECT_EQ(collector.sequences.front(), 0U);
        std::vector<std::uint8_t> expected(FrameBytes(format));
        for (std::size_t i = 0; i < collector.frames.size(); ++i) {
            DrawTestPattern(collector.sequences[i], format, expected.data());
            EXPECT_EQ(collector.frames[i], expected) << "frame " << collector.sequences[i];
        }
    }
}

TEST(PatternSource, NeverDeliversAfterStopAndRestartsItsSequence) {
    Collector collector;
    collector.keepFrames = false;
    auto stream = OpenCapture(kPatternBusPath, Request(PixelFormat::Gray8, 32, 8, 200.0),
                              collector.Events(), nullptr);
    ASSERT_NE(stream, nullptr);
    std::string why;
    ASSERT_TRUE(stream->Start(&why));
    ASSERT_TRUE(collector.WaitFor(2));
    stream->Stop();
    std::size_t atStop = 0;
    {
        std::lock_guard<std::mutex> guard(collector.lock);
        atStop = collector.sequences.size();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // frames would be due meanwhile
    {
        std::lock_guard<std::mutex> guard(collector.lock);
        EXPECT_EQ(collector.sequences.size(), atStop);
    }
    ASSERT_TRUE(stream->Start(&why));
    ASSERT_TRUE(collector.WaitFor(atStop + 1));
    stream->Stop();
    std::lock_guard<std::mutex> guard(collector.lock);
    EXPECT_EQ(collector.sequences[atStop], 0U);
}

TEST(PatternSource, SkipsTheFramesASlowSinkMissedAndSaysSoInTheSequence) {
    std::mutex lock;
    std::vector<std::uint64_t> sequences;
    StreamEvents events;
    events.frame = [&](Frame& frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // three periods at 100 fps
        std::lock_guard<std::mutex> guard(lock);
        sequences.push_back(frame.sequence);
    };
    auto stream = OpenCapture(kPatternBusPath, Request(PixelFormat::Gray8, 16, 8, 100.0),
                              std::move(events), nullptr);
    ASSERT_NE(stream, nullptr);
    std::string why;
    ASSERT_TRUE(stream->Start(&why));
    for (int i = 0; i < 200; ++i) {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (sequences.size() >= 3) {
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stream->Stop();
    std::lock_guard<std::mutex> guard(lock);
    ASSERT_GE(sequences.size(), 3U);
    EXPECT_GT(sequences[2] - sequences[1], 1U) << "frames missed while the sink was busy";
}

TEST(PushSource, DeliversPushedFramesInOrderAndRefusesOtherSizes) {
    Collector collector;
    const FrameFormat format{PixelFormat::Bgr24, 8, 4};
    auto stream = OpenCapture(kPushBusPath, Request(format.pixels, format.width, format.height),
                              collector.Events(), nullptr);
    ASSERT_NE(stream, nullptr);
    std::vector<std::uint8_t> frame(FrameBytes(format), 1);
    EXPECT_FALSE(loopback::PushFrame(frame)) << "nothing is started yet";
    std::string why;
    ASSERT_TRUE(stream->Start(&why));
    EXPECT_EQ(loopback::PushFormat(), format);
    for (std::uint8_t v = 1; v <= 3; ++v) {
        std::fill(frame.begin(), frame.end(), v);
        EXPECT_TRUE(loopback::PushFrame(frame));
    }
    EXPECT_FALSE(loopback::PushFrame(std::vector<std::uint8_t>(5)));
    ASSERT_TRUE(collector.WaitFor(3));
    stream->Stop();
    EXPECT_FALSE(loopback::PushFormat().has_value());
    std::lock_guard<std::mutex> guard(collector.lock);
    ASSERT_EQ(collector.frames.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(collector.frames[i], std::vector<std::uint8_t>(frame.size(), i + 1));
        EXPECT_EQ(collector.sequences[i], i);
    }
}

TEST(PushSource, ReportsAnUnplugOnceAndDeliversNothingAfter) {
    Collector collector;
    auto stream =
        OpenCapture(kPushBusPath, Request(PixelFormat::Gray8, 4, 4), collector.Events(), nullptr);
    ASSERT_NE(stream, nullptr);
    std::string why;
    ASSERT_TRUE(stream->Start(&why));
    loopback::Unplug();
    ASSERT_TRUE(collector.WaitForLoss());
    loopback::Unplug();
    EXPECT_TRUE(loopback::PushFrame(std::vector<std::uint8_t>(16, 9)));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stream->Stop();
    std::lock_guard<std::mutex> guard(collector.lock);
    EXPECT_EQ(collector.losses, std::vector<std::string>{"the device was unplugged"});
    EXPECT_TRUE(collector.frames.empty());
}

TEST(CaptureDevices, RefuseABusyDeviceAnUnknownOneAndAFormatTheSizeCannotHold) {
    auto first = OpenCapture(kPatternBusPath, Request(PixelFormat::Gray8, 8, 8), {}, nullptr);
    ASSERT_NE(first, nullptr);
    struct Case {
        std::string busPath;
        CaptureRequest request;
        OpenRefusal kind;
        std::string text;
    };
    const Case cases[] = {
        {kPatternBusPath, Request(PixelFormat::Gray8, 8, 8), OpenRefusal::Busy,
         "the device is in use by another block"},
        {"usb-0000:00:14.0-9", Request(PixelFormat::Gray8, 8, 8), OpenRefusal::NoDevice,
         "no device at usb-0000:00:14.0-9"},
        {kPushBusPath, Request(PixelFormat::Yuv410, 322, 240), OpenRefusal::Format,
         "YUV9 is not supported at 322x240"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.busPath);
        OpenError error;
        EXPECT_EQ(OpenCapture(c.busPath, c.request, {}, &error), nullptr);
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.text, c.text);
    }
    first.reset();
    EXPECT_NE(OpenCapture(kPatternBusPath, Request(PixelFormat::Gray8, 8, 8), {}, nullptr), nullptr)
        << "a closed device is free again";
}

TEST(CaptureDevices, GiveTheDeviceFormatToARequestForIt) {
    loopback::SetDeviceFormat({PixelFormat::Yuv420, 32, 16});
    CaptureRequest request;
    request.deviceFormat = true;
    auto stream = OpenCapture(kPatternBusPath, request, {}, nullptr);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Format(), (FrameFormat{PixelFormat::Yuv420, 32, 16}));
    loopback::SetDeviceFormat({PixelFormat::Bgr24, 320, 240});
}

TEST(DvLoopbackCamera, IsListedWhileSetAndReportsItsStandardAndTape) {
    loopback::SetDvCamera(std::nullopt);
    EXPECT_TRUE(ListDvDevices().empty());
    EXPECT_FALSE(ReadDvSignal(loopback::kDvBusPath).has_value());
    loopback::SetDvCamera(loopback::DvCamera{DvStandard::Ntsc, DvResolution::Quarter, false});
    ASSERT_EQ(ListDvDevices().size(), 1U);
    const auto signal = ReadDvSignal(ListDvDevices()[0].busPath);
    ASSERT_TRUE(signal.has_value());
    EXPECT_FALSE(signal->mediaPresent);
    auto stream = OpenDvCapture(loopback::kDvBusPath, DvResolution::Quarter, {}, nullptr);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Format(), (FrameFormat{PixelFormat::Bgr24, 180, 120}));
    loopback::SetDvCamera(std::nullopt);
}

TEST(DvFrameFormat, FollowsStandardAndResolution) {
    struct Case {
        DvStandard standard;
        DvResolution resolution;
        int width, height;
    };
    const Case cases[] = {
        {DvStandard::Pal, DvResolution::Full, 720, 576},
        {DvStandard::Ntsc, DvResolution::Full, 720, 480},
        {DvStandard::Pal, DvResolution::Half, 360, 288},
        {DvStandard::Ntsc, DvResolution::Half, 360, 240},
        {DvStandard::Pal, DvResolution::Quarter, 180, 144},
        {DvStandard::Ntsc, DvResolution::Quarter, 180, 120},
        {DvStandard::Pal, DvResolution::Dc, 88, 72},
        {DvStandard::Ntsc, DvResolution::Dc, 88, 60},
    };
    for (const Case& c : cases) {
        const FrameFormat format = DvFrameFormat(c.standard, c.resolution);
        EXPECT_EQ(format.width, c.width);
        EXPECT_EQ(format.height, c.height);
    }
}

}  // namespace
