// Streaming from the fake device: frames converted from the camera's YUYV into the layer's
// formats (against the same conversion by libswscale's rule, checked on a flat picture), short
// buffers never handed on, chroma planes of a YVU device put in Y, U, V order, and an unplugged
// device reported once.
#include <gtest/gtest.h>

#include <linux/videodev2.h>

#include "capture_sink.h"
#include "fake_v4l2.h"
#include "platform/capture/v4l2_device.h"

namespace {

using namespace ztr::capture;
using fakev4l2::FakeV4l2;

using capturetest::Sink;

using capturetest::Request;

TEST(V4l2Capture, ConvertsTheCamerasYuyvIntoEachLayerFormat) {
    // A flat mid-grey YUYV picture: luma 128, chroma neutral.
    struct Case {
        PixelFormat pixels;
        std::uint8_t first;
        std::size_t bytes;
    };
    const Case cases[] = {{PixelFormat::Gray8, 128, 320 * 240},
                          {PixelFormat::Yuv420, 128, 320 * 240 * 3 / 2},
                          {PixelFormat::Bgr24, 130, 320 * 240 * 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(PixelFormatName(c.pixels));
        FakeV4l2 io;
        io.makeFrame = [](std::uint64_t, std::uint8_t* data, std::size_t bytes) {
            for (std::size_t i = 0; i < bytes; ++i) {
                data[i] = 128;
            }
        };
        Sink sink;
        OpenError error;
        auto stream = OpenV4l2Capture(io, FakeV4l2::kNode, "usb-fake-1",
                                      Request(c.pixels, 320, 240), sink.Events(), &error);
        ASSERT_NE(stream, nullptr) << error.text;
        std::string why;
        ASSERT_TRUE(stream->Start(&why)) << why;
        ASSERT_TRUE(sink.Wait([&] { return sink.frames.size() >= 2; }));
        stream->Stop();
        EXPECT_FALSE(io.Streaming());
        std::lock_guard<std::mutex> guard(sink.lock);
        const auto& frame = sink.frames.begin()->second;
        ASSERT_EQ(frame.size(), c.bytes);
        // Limited-range luma 128 is 130 in full-range RGB.
        EXPECT_NEAR(frame[0], c.first, 1);
        EXPECT_NEAR(frame[frame.size() - 1], c.pixels == PixelFormat::Gray8 ? 128 : c.first, 1);
    }
}

TEST(V4l2Capture, HandsOnOnlyWholeFramesAndPutsYvuPlanesInOrder) {
    FakeV4l2 io;
    io.fourccs = {V4L2_PIX_FMT_YVU420};
    io.sizes = {{8, 4}};
    // Y 10, then V 30, then U 20; every other frame comes short.
    io.makeFrame = [](std::uint64_t, std::uint8_t* data, std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i) {
            data[i] = i < 32 ? 10 : (i < 40 ? 30 : 20);
        }
    };
    io.bytesUsed = [](std::uint64_t n) { return n % 2 == 0 ? 0U : 20U; };
    Sink sink;
    auto stream = OpenV4l2Capture(io, FakeV4l2::kNode, "usb-fake-1",
                                  Request(PixelFormat::Yuv420, 8, 4), sink.Events(), nullptr);
    ASSERT_NE(stream, nullptr);
    std::string why;
    ASSERT_TRUE(stream->Start(&why));
    ASSERT_TRUE(sink.Wait([&] { return sink.frames.size() >= 3; }));
    stream->Stop();
    std::lock_guard<std::mutex> guard(sink.lock);
    std::vector<std::uint8_t> expected(48, 10);
    std::fill(expected.begin() + 32, expected.begin() + 40, 20);
    std::fill(expected.begin() + 40, expected.end(), 30);
    for (const auto& [sequence, frame] : sink.frames) {
        EXPECT_EQ(frame, expected) << sequence;
    }
}

TEST(V4l2Capture, ReportsAnUnpluggedDeviceOnce) {
    FakeV4l2 io;
    io.framesBeforeUnplug = 2;
    Sink sink;
    auto stream = OpenV4l2Capture(io, FakeV4l2::kNode, "usb-fake-1",
                                  Request(PixelFormat::Gray8, 320, 240), sink.Events(), nullptr);
    ASSERT_NE(stream, nullptr);
    std::string why;
    ASSERT_TRUE(stream->Start(&why));
    ASSERT_TRUE(sink.Wait([&] { return !sink.losses.empty(); }));
    stream->Stop();
    std::lock_guard<std::mutex> guard(sink.lock);
    EXPECT_EQ(sink.frames.size(), 2U);
    EXPECT_EQ(sink.losses, std::vector<std::string>{"the device stopped: No such device"});
}

}  // namespace
