// The V4L2 back-end's format negotiation and controls against the fake device: the code chosen
// for each layer format, a size the driver changes refused, the rate and standard applied with
// their calls, the device's own format taken as it is, the controls' snapshot put back, and the
// clear refusals of a missing, busy or unsuitable device.
#include <gtest/gtest.h>

#include <linux/videodev2.h>

#include "capture_sink.h"
#include "fake_v4l2.h"
#include "platform/capture/v4l2_device.h"
#include "platform/capture/v4l2_formats.h"

namespace {

using namespace ztr::capture;
using fakev4l2::FakeV4l2;

using capturetest::Request;

TEST(V4l2Formats, ChooseAnExactCodeThenAConvertedThenACompressedOneOfferingTheSize) {
    using Offers = std::vector<FormatOffer>;
    const std::vector<std::pair<int, int>> vga{{640, 480}};
    const std::vector<std::pair<int, int>> hd{{1280, 720}, {640, 480}};
    struct Case {
        PixelFormat wanted;
        Offers offered;
        std::optional<std::uint32_t> chosen;
    };
    const Case cases[] = {
        {PixelFormat::Bgr24,
         {{V4L2_PIX_FMT_YUYV, vga}, {V4L2_PIX_FMT_BGR24, vga}},
         V4L2_PIX_FMT_BGR24},
        {PixelFormat::Gray8,
         {{V4L2_PIX_FMT_MJPEG, hd}, {V4L2_PIX_FMT_YUYV, vga}},
         V4L2_PIX_FMT_YUYV},
        {PixelFormat::Yuv420,
         {{V4L2_PIX_FMT_YUYV, vga}, {V4L2_PIX_FMT_YVU420, vga}},
         V4L2_PIX_FMT_YVU420},
        {PixelFormat::Yuv410, {{V4L2_PIX_FMT_YUV410, {}}}, V4L2_PIX_FMT_YUV410},
        {PixelFormat::Bgr24,
         {{V4L2_PIX_FMT_H264, hd}, {V4L2_PIX_FMT_MJPEG, hd}},
         V4L2_PIX_FMT_H264},
        // The size decides before the kind: only MJPEG has 1280x720.
        {PixelFormat::Bgr24,
         {{V4L2_PIX_FMT_YUYV, {{320, 240}}}, {V4L2_PIX_FMT_MJPEG, hd}},
         V4L2_PIX_FMT_MJPEG},
        // A code offering the size comes before one that does not say.
        {PixelFormat::Bgr24,
         {{V4L2_PIX_FMT_YUYV, {}}, {V4L2_PIX_FMT_MJPEG, vga}},
         V4L2_PIX_FMT_MJPEG},
        {PixelFormat::Bgr24, {{V4L2_PIX_FMT_MJPEG, {{320, 240}}}}, std::nullopt},
        {PixelFormat::Bgr24, {{V4L2_PIX_FMT_SBGGR8, vga}}, std::nullopt},
        {PixelFormat::Gray8, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PixelFormatName(c.wanted));
        EXPECT_EQ(ChooseFourcc(c.wanted, c.offered, 640, 480), c.chosen);
    }
    EXPECT_EQ(FourccText(V4L2_PIX_FMT_YUYV), "YUYV");
    ASSERT_TRUE(MeaningOf(V4L2_PIX_FMT_YVU410).has_value());
    EXPECT_TRUE(MeaningOf(V4L2_PIX_FMT_YVU410)->chromaSwapped);
    EXPECT_FALSE(MeaningOf(V4L2_PIX_FMT_YUYV).has_value());
}

TEST(V4l2Device, ListsCaptureNodesWithNameAndBusPath) {
    FakeV4l2 io;
    const auto devices = ListV4l2Devices(io);
    ASSERT_EQ(devices.size(), 1U);
    EXPECT_EQ(devices[0].name, "Fake Camera");
    EXPECT_EQ(devices[0].busPath, "usb-fake-1");
    EXPECT_EQ(devices[0].node, FakeV4l2::kNode);
    EXPECT_EQ(io.OpenCount(), 0) << "listing closes what it opened";
    io.captures = false;
    EXPECT_TRUE(ListV4l2Devices(io).empty()) << "a metadata node is no camera";
}

TEST(V4l2Device, NegotiatesSizeCodeRateAndStandardWithTheirCalls) {
    FakeV4l2 io;
    io.fourccs = {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_GREY};
    io.hasStandards = true;
    auto device = V4l2Device::Open(io, FakeV4l2::kNode, nullptr);
    ASSERT_NE(device, nullptr);
    V4l2Negotiated settled;
    std::string why;
    ASSERT_TRUE(device->Negotiate(Request(PixelFormat::Gray8, 320, 240, 15.0, V4L2_STD_SECAM_L),
                                  &settled, &why))
        << why;
    EXPECT_EQ(io.Format().pixelformat, static_cast<std::uint32_t>(V4L2_PIX_FMT_GREY));
    EXPECT_EQ(io.Format().width, 320U);
    EXPECT_EQ(io.Interval().numerator, 1000U);
    EXPECT_EQ(io.Interval().denominator, 15000U);
    EXPECT_EQ(io.Standard(), static_cast<v4l2_std_id>(V4L2_STD_SECAM_L));
    EXPECT_DOUBLE_EQ(settled.fps, 15.0);
    EXPECT_TRUE(settled.standardApplied);
    EXPECT_EQ(settled.delivered, PixelFormat::Gray8);
    EXPECT_EQ(device->DriverVersion(), "fakecam 6.1.2");
}

TEST(V4l2Device, RefusesASizeOrFormatTheDriverCannotGive) {
    FakeV4l2 io;
    auto device = V4l2Device::Open(io, FakeV4l2::kNode, nullptr);
    ASSERT_NE(device, nullptr);
    std::string why;
    EXPECT_FALSE(device->Negotiate(Request(PixelFormat::Bgr24, 352, 288), nullptr, &why));
    EXPECT_EQ(why, "the device does not offer 352x288 (it offers YUYV 640x480 320x240)");
    // A driver that lists no sizes has the size it answers with.
    io.listsSizes = false;
    EXPECT_FALSE(device->Negotiate(Request(PixelFormat::Bgr24, 352, 288), nullptr, &why));
    EXPECT_EQ(why, "the device does not support 352x288 YUYV (it offers 320x240 YUYV)");
    io.fourccs = {V4L2_PIX_FMT_SGRBG10};
    EXPECT_FALSE(device->Negotiate(Request(PixelFormat::Bgr24, 320, 240), nullptr, &why));
    EXPECT_EQ(why, "the device cannot deliver RGB24");
}

TEST(V4l2Device, TakesTheDevicesOwnFormatOnlyWhenTheLayerHasIt) {
    FakeV4l2 io;
    io.fourccs = {V4L2_PIX_FMT_YUV420, V4L2_PIX_FMT_YUYV};
    auto device = V4l2Device::Open(io, FakeV4l2::kNode, nullptr);
    ASSERT_NE(device, nullptr);
    CaptureRequest request;
    request.deviceFormat = true;
    V4l2Negotiated settled;
    std::string why;
    ASSERT_TRUE(device->Negotiate(request, &settled, &why)) << why;
    EXPECT_EQ(settled.delivered, PixelFormat::Yuv420);
    EXPECT_EQ(settled.width, 640);
    ASSERT_TRUE(device->Negotiate(Request(PixelFormat::Yuv420, 320, 240), &settled, &why));
    io.fourccs = {V4L2_PIX_FMT_YUYV};
    ASSERT_TRUE(device->Negotiate(Request(PixelFormat::Bgr24, 320, 240), &settled, &why));
    EXPECT_FALSE(device->Negotiate(request, &settled, &why));
    EXPECT_EQ(why, "the device's format YUYV is not supported");
}

TEST(V4l2Device, SnapshotOfTheControlsRoundTripsThroughItsBytes) {
    FakeV4l2 io;
    auto device = V4l2Device::Open(io, FakeV4l2::kNode, nullptr);
    ASSERT_NE(device, nullptr);
    const auto controls = device->Controls();
    ASSERT_EQ(controls.size(), 3U);
    EXPECT_EQ(controls[0].name, "Brightness");
    EXPECT_EQ(controls[2].kind, DeviceControl::Kind::Menu);
    EXPECT_EQ(controls[2].menu.size(), 3U);
    ASSERT_TRUE(device->SetControl(FakeV4l2::kBrightness, 200));
    ASSERT_TRUE(device->SetControl(FakeV4l2::kPowerLine, 2));
    const std::vector<std::uint8_t> bytes = device->Snapshot().Encode();
    ASSERT_EQ(bytes.size(), 8U + 3 * 8);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "ZVC1");
    device->SetControl(FakeV4l2::kBrightness, 10);
    device->SetControl(FakeV4l2::kPowerLine, 0);
    const auto decoded = ControlSnapshot::Decode(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(device->Restore(*decoded));
    EXPECT_EQ(io.Control(FakeV4l2::kBrightness), 200);
    EXPECT_EQ(io.Control(FakeV4l2::kPowerLine), 2);
    // Bytes that are not a snapshot, cut short or with a trailing byte, are refused.
    for (std::size_t cut : {std::size_t{3}, bytes.size() - 1}) {
        EXPECT_FALSE(
            ControlSnapshot::Decode({bytes.begin(), bytes.begin() + static_cast<long>(cut)}));
    }
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(ControlSnapshot::Decode(longer));
}

TEST(V4l2Capture, RefusesAMissingBusyOrUnsuitableDeviceClearly) {
    struct Case {
        const char* node;
        bool busy;
        std::vector<std::uint32_t> fourccs;
        OpenRefusal kind;
        std::string text;
    };
    const Case cases[] = {
        {"/dev/video3",
         false,
         {V4L2_PIX_FMT_YUYV},
         OpenRefusal::NoDevice,
         "/dev/video3: No such file or directory"},
        {FakeV4l2::kNode,
         true,
         {V4L2_PIX_FMT_YUYV},
         OpenRefusal::Busy,
         "the device is in use by another block"},
        {FakeV4l2::kNode,
         false,
         {V4L2_PIX_FMT_SGRBG10},
         OpenRefusal::Format,
         "the device cannot deliver RGB24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FakeV4l2 io;
        io.busy = c.busy;
        io.fourccs = c.fourccs;
        OpenError error;
        EXPECT_EQ(OpenV4l2Capture(io, c.node, "usb-fake-1", Request(PixelFormat::Bgr24, 320, 240),
                                  {}, &error),
                  nullptr);
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.text, c.text);
        EXPECT_EQ(io.OpenCount(), 0);
    }
}

}  // namespace
