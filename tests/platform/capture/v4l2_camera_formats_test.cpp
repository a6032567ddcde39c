// What a user's camera offers, end to end through the V4L2 back-end on the fake device: a USB
// camera with YUYV at its small sizes and MJPEG (or H.264) at all of them, each request served
// uncompressed where the size has it and decoded where it has only compressed frames; the frames
// that come out checked against the pictures fed in (exact for YUYV luma, within the codec's
// error for compressed ones); rows a driver pads, packed and planar; two nodes on one bus opened
// side by side; and the analog standard left as the device has it.
#include <gtest/gtest.h>

#include <linux/videodev2.h>

#include "capture_sink.h"
#include "compressed_frames.h"
#include "fake_v4l2.h"
#include "platform/capture/capture_device.h"
#include "platform/capture/compressed_decoder.h"
#include "platform/capture/test_pattern.h"
#include "platform/capture/v4l2_device.h"

namespace {

using namespace ztr::capture;
using compressedtest::Codec;
using fakev4l2::FakeBus;
using fakev4l2::FakeV4l2;

using capturetest::Sink;

using capturetest::Request;

std::vector<std::uint8_t> PatternOf(std::uint64_t n, const FrameFormat& format) {
    std::vector<std::uint8_t> frame(FrameBytes(format));
    DrawTestPattern(n, format, frame.data());
    return frame;
}

// Full-range luma of a Bgr24 picture, as a JPEG carries it.
std::vector<std::uint8_t> JpegLuma(const std::vector<std::uint8_t>& bgr) {
    std::vector<std::uint8_t> luma(bgr.size() / 3);
    for (std::size_t i = 0; i < luma.size(); ++i) {
        luma[i] = static_cast<std::uint8_t>(0.114 * bgr[3 * i] + 0.587 * bgr[3 * i + 1] +
                                            0.299 * bgr[3 * i + 2] + 0.5);
    }
    return luma;
}

// The camera of most laptops: YUYV up to 640x480, MJPEG (or H.264) at every size.
void MakeUsbCamera(FakeV4l2& camera, std::uint32_t compressed) {
    camera.fourccs = {V4L2_PIX_FMT_YUYV, compressed};
    camera.sizesOf[V4L2_PIX_FMT_YUYV] = {{640, 480}, {320, 240}, {160, 120}};
    camera.sizesOf[compressed] = {{1280, 720}, {640, 480}, {320, 240}, {160, 120}};
}

// Feeds the camera the compressed pictures, frame n the buffer n modulo their count.
void FeedCompressed(FakeV4l2& camera, const std::vector<std::vector<std::uint8_t>>& buffers) {
    camera.makeFrame = [&buffers](std::uint64_t n, std::uint8_t* data, std::size_t bytes) {
        const auto& buffer = buffers[n % buffers.size()];
        std::copy(buffer.begin(), buffer.begin() + std::min(bytes, buffer.size()), data);
    };
    camera.bytesUsed = [&buffers](std::uint64_t n) {
        return static_cast<std::uint32_t>(buffers[n % buffers.size()].size());
    };
}

TEST(V4l2CameraFormats, ServesEachSizeUncompressedWhereItCanAndDecodesWhereItMust) {
    struct Case {
        std::uint32_t compressed;
        PixelFormat pixels;
        int width, height;
        std::uint32_t chosen;
    };
    const Case cases[] = {
        {V4L2_PIX_FMT_MJPEG, PixelFormat::Bgr24, 1280, 720, V4L2_PIX_FMT_MJPEG},
        {V4L2_PIX_FMT_MJPEG, PixelFormat::Bgr24, 640, 480, V4L2_PIX_FMT_YUYV},
        {V4L2_PIX_FMT_MJPEG, PixelFormat::Gray8, 1280, 720, V4L2_PIX_FMT_MJPEG},
        {V4L2_PIX_FMT_MJPEG, PixelFormat::Yuv420, 160, 120, V4L2_PIX_FMT_YUYV},
        {V4L2_PIX_FMT_H264, PixelFormat::Bgr24, 1280, 720, V4L2_PIX_FMT_H264},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FourccText(c.chosen) + " " + PixelFormatName(c.pixels) + " " +
                     std::to_string(c.width));
        FakeV4l2 camera;
        MakeUsbCamera(camera, c.compressed);
        auto device = V4l2Device::Open(camera, FakeV4l2::kNode, nullptr);
        ASSERT_NE(device, nullptr);
        V4l2Negotiated settled;
        std::string why;
        ASSERT_TRUE(device->Negotiate(Request(c.pixels, c.width, c.height), &settled, &why)) << why;
        EXPECT_EQ(settled.fourcc, c.chosen);
        EXPECT_EQ(camera.Format().width, static_cast<__u32>(c.width));
    }
    FakeV4l2 camera;
    MakeUsbCamera(camera, V4L2_PIX_FMT_MJPEG);
    auto device = V4l2Device::Open(camera, FakeV4l2::kNode, nullptr);
    std::string why;
    EXPECT_FALSE(device->Negotiate(Request(PixelFormat::Bgr24, 800, 600), nullptr, &why));
    EXPECT_EQ(why,
              "the device does not offer 800x600 (it offers YUYV 640x480 320x240 160x120, MJPG "
              "1280x720 640x480 320x240 160x120)");
}

TEST(V4l2CameraFormats, CompressedFramesComeOutAsTheyWentInWithinTheCodecsError) {
    struct Case {
        Codec codec;
        std::uint32_t fourcc;
        PixelFormat pixels;
        int width, height;
        double meanError;  // what the codec at a camera's quality leaves, with room
    };
    const Case cases[] = {
        {Codec::Mjpeg, V4L2_PIX_FMT_MJPEG, PixelFormat::Bgr24, 1280, 720, 2.5},
        {Codec::Mjpeg, V4L2_PIX_FMT_MJPEG, PixelFormat::Bgr24, 320, 240, 2.5},
        {Codec::Mjpeg, V4L2_PIX_FMT_MJPEG, PixelFormat::Gray8, 640, 480, 1.5},
        {Codec::H264, V4L2_PIX_FMT_H264, PixelFormat::Bgr24, 640, 480, 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FourccText(c.fourcc) + " " + PixelFormatName(c.pixels) + " " +
                     std::to_string(c.width));
        constexpr int kPictures = 12;
        const FrameFormat colour{PixelFormat::Bgr24, c.width, c.height};
        std::vector<std::vector<std::uint8_t>> pictures;
        for (int n = 0; n < kPictures; ++n) {
            pictures.push_back(PatternOf(static_cast<std::uint64_t>(n), colour));
        }
        const auto buffers = compressedtest::Encode(c.codec, pictures, c.width, c.height);
        ASSERT_EQ(buffers.size(), pictures.size());
        FakeV4l2 camera;
        camera.fourccs = {c.fourcc};
        camera.sizes = {{c.width, c.height}};
        FeedCompressed(camera, buffers);
        Sink sink;
        OpenError error;
        auto stream = OpenV4l2Capture(camera, FakeV4l2::kNode, "usb-fake-1",
                                      Request(c.pixels, c.width, c.height), sink.Events(), &error);
        ASSERT_NE(stream, nullptr) << error.text;
        std::string why;
        ASSERT_TRUE(stream->Start(&why)) << why;
        ASSERT_TRUE(sink.WaitFor(kPictures));
        stream->Stop();
        std::lock_guard<std::mutex> guard(sink.lock);
        for (const auto& [sequence, frame] : sink.frames) {
            if (sequence >= kPictures) {
                continue;
            }
            SCOPED_TRACE(sequence);
            const auto& fed = pictures[sequence];
            const auto difference = compressedtest::Compare(
                frame, c.pixels == PixelFormat::Gray8 ? JpegLuma(fed) : fed);
            EXPECT_LT(difference.mean, c.meanError);
            EXPECT_EQ(ReadPatternCounter({c.pixels, c.width, c.height}, frame.data(),
                                         static_cast<std::size_t>(c.width) *
                                             (c.pixels == PixelFormat::Bgr24 ? 3 : 1)),
                      sequence);
        }
    }
}

// The JPEG without its Huffman tables (DHT segments), as many USB cameras send their frames: the
// decoder is to use the standard tables.
std::vector<std::uint8_t> WithoutHuffmanTables(const std::vector<std::uint8_t>& jpeg) {
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) {
        const std::size_t length = static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (jpeg[at + 1] != 0xC4) {
            out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at),
                       jpeg.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
        }
        at += 2 + length;
    }
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.end());
    return out;
}

TEST(V4l2CameraFormats, AJpegWithoutItsHuffmanTablesDecodes) {
    const FrameFormat colour{PixelFormat::Bgr24, 320, 240};
    const auto picture = PatternOf(5, colour);
    const auto jpeg = compressedtest::Encode(Codec::Mjpeg, {picture}, 320, 240).front();
    const auto bare = WithoutHuffmanTables(jpeg);
    ASSERT_LT(bare.size(), jpeg.size()) << "the encoder wrote tables to take out";
    for (const PixelFormat pixels : {PixelFormat::Bgr24, PixelFormat::Gray8}) {
        SCOPED_TRACE(PixelFormatName(pixels));
        const FrameFormat format{pixels, 320, 240};
        CompressedDecoder decoder(Compression::Mjpeg, format, false);
        std::vector<std::uint8_t> withTables(FrameBytes(format));
        std::vector<std::uint8_t> without(FrameBytes(format));
        ASSERT_TRUE(decoder.Decode(jpeg.data(), jpeg.size(), withTables.data()));
        ASSERT_TRUE(decoder.Decode(bare.data(), bare.size(), without.data()));
        EXPECT_EQ(without, withTables);
    }
}

TEST(V4l2CameraFormats, JpegIntoYuv420IsFfmpegsDecodeAndConversion) {
    // FFmpeg's decoder and libswscale (the scaling decoder takes that way) are the oracle.
    const FrameFormat colour{PixelFormat::Bgr24, 640, 480};
    const auto jpeg =
        compressedtest::Encode(Codec::Mjpeg, {PatternOf(9, colour)}, 640, 480).front();
    const FrameFormat planar{PixelFormat::Yuv420, 640, 480};
    std::vector<std::uint8_t> ours(FrameBytes(planar));
    std::vector<std::uint8_t> ffmpegs(FrameBytes(planar));
    CompressedDecoder camera(Compression::Mjpeg, planar, false);
    CompressedDecoder oracle(Compression::Mjpeg, planar, true);
    ASSERT_TRUE(camera.Decode(jpeg.data(), jpeg.size(), ours.data()));
    ASSERT_TRUE(oracle.Decode(jpeg.data(), jpeg.size(), ffmpegs.data()));
    EXPECT_LT(compressedtest::Compare(ours, ffmpegs).mean, 0.5);
    // Luma is the same range change; chroma rows may be filtered another way at sharp edges.
    const std::size_t luma = 640 * 480;
    EXPECT_LE(compressedtest::Compare({ours.begin(), ours.begin() + luma},
                                      {ffmpegs.begin(), ffmpegs.begin() + luma})
                  .largest,
              1);
}

TEST(V4l2CameraFormats, ACorruptCompressedBufferIsNoFrame) {
    const FrameFormat colour{PixelFormat::Bgr24, 320, 240};
    auto buffers = compressedtest::Encode(Codec::Mjpeg, {PatternOf(0, colour)}, 320, 240);
    buffers.push_back({0xFF, 0xD8, 0x00, 0x11});  // a JPEG cut off after its start
    FakeV4l2 camera;
    camera.fourccs = {V4L2_PIX_FMT_MJPEG};
    camera.sizes = {{320, 240}};
    FeedCompressed(camera, buffers);
    Sink sink;
    auto stream = OpenV4l2Capture(camera, FakeV4l2::kNode, "usb-fake-1",
                                  Request(PixelFormat::Bgr24, 320, 240), sink.Events(), nullptr);
    ASSERT_NE(stream, nullptr);
    std::string why;
    ASSERT_TRUE(stream->Start(&why));
    ASSERT_TRUE(sink.WaitFor(4));
    stream->Stop();
    std::lock_guard<std::mutex> guard(sink.lock);
    for (const auto& [sequence, frame] : sink.frames) {
        EXPECT_EQ(sequence % 2, 0U) << "only the whole pictures are frames";
    }
}

// Frames of a camera sending `fourcc` with rows padded by `padding`, made from the pattern: the
// layer's frames must not depend on the padding.
std::map<std::uint64_t, std::vector<std::uint8_t>> CaptureWithPadding(std::uint32_t fourcc,
                                                                      std::uint32_t padding,
                                                                      PixelFormat pixels) {
    constexpr int kWidth = 64;
    constexpr int kHeight = 32;
    FakeV4l2 camera;
    camera.fourccs = {fourcc};
    camera.sizes = {{kWidth, kHeight}};
    camera.padding = padding;
    camera.makeFrame = [fourcc, padding](std::uint64_t n, std::uint8_t* data, std::size_t bytes) {
        std::fill(data, data + bytes, std::uint8_t{0xEE});  // what the padding holds
        if (fourcc == V4L2_PIX_FMT_YUYV) {
            const std::size_t stride = kWidth * 2 + padding;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    std::uint8_t* p = data + static_cast<std::size_t>(y) * stride + 2 * x;
                    p[0] = PatternLuma(x, y, n);
                    p[1] = x % 2 == 0 ? PatternU(x / 2, y, n) : PatternV(x / 2, y, n);
                }
            }
            return;
        }
        // YUV 4:2:0, chroma rows half the luma stride.
        const std::size_t stride = kWidth + padding;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                data[static_cast<std::size_t>(y) * stride + x] = PatternLuma(x, y, n);
            }
        }
        std::uint8_t* u = data + stride * kHeight;
        std::uint8_t* v = u + (stride / 2) * (kHeight / 2);
        for (int y = 0; y < kHeight / 2; ++y) {
            for (int x = 0; x < kWidth / 2; ++x) {
                u[static_cast<std::size_t>(y) * (stride / 2) + x] = PatternU(x, y, n);
                v[static_cast<std::size_t>(y) * (stride / 2) + x] = PatternV(x, y, n);
            }
        }
    };
    Sink sink;
    auto stream = OpenV4l2Capture(camera, FakeV4l2::kNode, "usb-fake-1",
                                  Request(pixels, kWidth, kHeight), sink.Events(), nullptr);
    if (stream == nullptr) {
        return {};
    }
    std::string why;
    if (!stream->Start(&why) || !sink.WaitFor(3)) {
        return {};
    }
    stream->Stop();
    std::lock_guard<std::mutex> guard(sink.lock);
    return sink.frames;
}

TEST(V4l2CameraFormats, RowsADriverPadsLeaveThePictureAsItIs) {
    struct Case {
        std::uint32_t fourcc;
        PixelFormat pixels;
    };
    const Case cases[] = {{V4L2_PIX_FMT_YUV420, PixelFormat::Yuv420},
                          {V4L2_PIX_FMT_YUV420, PixelFormat::Bgr24},
                          {V4L2_PIX_FMT_YUV420, PixelFormat::Gray8},
                          {V4L2_PIX_FMT_YUYV, PixelFormat::Gray8},
                          {V4L2_PIX_FMT_YUYV, PixelFormat::Bgr24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(FourccText(c.fourcc) + " " + PixelFormatName(c.pixels));
        const auto packed = CaptureWithPadding(c.fourcc, 0, c.pixels);
        const auto padded = CaptureWithPadding(c.fourcc, 32, c.pixels);
        ASSERT_FALSE(packed.empty());
        ASSERT_FALSE(padded.empty());
        for (const auto& [sequence, frame] : padded) {
            const auto same = packed.find(sequence);
            if (same != packed.end()) {
                EXPECT_EQ(frame, same->second) << "frame " << sequence;
            }
        }
        // And the luma is the picture fed in.
        const auto& [n, frame] = *padded.begin();
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64 && c.pixels != PixelFormat::Bgr24; ++x) {
                ASSERT_EQ(frame[static_cast<std::size_t>(y) * 64 + x], PatternLuma(x, y, n))
                    << x << "," << y;
            }
        }
    }
}

TEST(V4l2CameraFormats, TwoNodesOnOneBusAreTwoDevicesOpenedSideBySide) {
    // An RGB and an infrared camera behind one USB port.
    FakeV4l2 rgb;
    FakeV4l2 infrared;
    infrared.node = "/dev/video9";
    infrared.fd = 99;
    infrared.card = "Fake Camera IR";
    infrared.fourccs = {V4L2_PIX_FMT_GREY};
    for (FakeV4l2* camera : {&rgb, &infrared}) {
        camera->busInfo = "usb-0000:00:14.0-3";
        camera->makeFrame = [](std::uint64_t, std::uint8_t* data, std::size_t bytes) {
            std::fill(data, data + bytes, std::uint8_t{100});
        };
    }
    FakeBus bus({&rgb, &infrared});
    InstallV4l2(&bus);
    auto devices = ListDevices();
    ASSERT_GE(devices.size(), 2U);
    EXPECT_EQ(devices[0].busPath, "usb-0000:00:14.0-3");
    EXPECT_EQ(devices[1].busPath, "usb-0000:00:14.0-3#2");
    Sink rgbFrames;
    Sink infraredFrames;
    OpenError error;
    auto first = OpenCapture(devices[0].busPath, Request(PixelFormat::Bgr24, 320, 240),
                             rgbFrames.Events(), &error);
    ASSERT_NE(first, nullptr) << error.text;
    auto second = OpenCapture(devices[1].busPath, Request(PixelFormat::Gray8, 320, 240),
                              infraredFrames.Events(), &error);
    ASSERT_NE(second, nullptr) << error.text;
    std::string why;
    ASSERT_TRUE(first->Start(&why) && second->Start(&why)) << why;
    EXPECT_TRUE(rgbFrames.WaitFor(2));
    EXPECT_TRUE(infraredFrames.WaitFor(2));
    first.reset();
    second.reset();
    // Where the system names the nodes by their socket, those names are the paths.
    rgb.stableName = "by-path/pci-0000:00:14.0-usb-0:3:1.0-video-index0";
    infrared.stableName = "by-path/pci-0000:00:14.0-usb-0:3:1.2-video-index0";
    devices = ListDevices();
    EXPECT_EQ(devices[0].busPath, rgb.stableName);
    EXPECT_EQ(devices[1].busPath, infrared.stableName);
    EXPECT_NE(OpenCapture(infrared.stableName, Request(PixelFormat::Gray8, 320, 240), {}, &error),
              nullptr)
        << error.text;
    InstallV4l2(nullptr);
}

TEST(V4l2CameraFormats, TheDevicesOwnStandardStaysUnlessAnotherIsAsked) {
    struct Case {
        v4l2_std_id device;
        VideoStandard asked;
        v4l2_std_id after;
    };
    const Case cases[] = {
        {V4L2_STD_NTSC_M, 0, V4L2_STD_NTSC_M},                  // nothing asked
        {V4L2_STD_NTSC, V4L2_STD_NTSC_M, V4L2_STD_NTSC},        // already in force
        {V4L2_STD_NTSC_M, V4L2_STD_PAL_B, V4L2_STD_PAL_B},      // the user's pick
        {V4L2_STD_PAL_BG, V4L2_STD_SECAM_L, V4L2_STD_SECAM_L},  // the user's pick
    };
    for (const Case& c : cases) {
        FakeV4l2 card;
        card.hasStandards = true;
        card.SetStandard(c.device);
        FakeBus bus({&card});
        InstallV4l2(&bus);
        const auto devices = ListDevices();
        ASSERT_TRUE(devices[0].standard.has_value());
        EXPECT_EQ(*devices[0].standard, c.device);
        CaptureRequest request = Request(PixelFormat::Bgr24, 320, 240);
        request.standard = c.asked;
        OpenError error;
        EXPECT_NE(OpenCapture(devices[0].busPath, request, {}, &error), nullptr) << error.text;
        EXPECT_EQ(card.Standard(), c.after);
        InstallV4l2(nullptr);
    }
}

}  // namespace
