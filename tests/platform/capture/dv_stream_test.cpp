// The DV path's receive-and-decode code, fed DV streams made by ffmpeg as a camcorder's frames
// reach it from the FireWire bus: each frame's standard read from its header, decoded at each
// decoder resolution of either standard and checked against ffmpeg's own pictures of the same
// source; bytes that are no DV frame make no frame. And without a FireWire bus the layer says so.
#include <gtest/gtest.h>

#include "capture_sink.h"
#include "compressed_frames.h"
#include "dv_clips.h"
#include "platform/capture/dv_devices.h"
#include "temp_folder.h"

namespace {

using namespace ztr::capture;
using capturetest::Sink;

TEST(DvStream, DecodesACamcordersFramesOfEitherStandardAtEachResolution) {
    struct Case {
        DvStandard standard;
        DvResolution resolution;
        int factor;  // of the full picture
        int width, height;
        double meanError;  // DV's own loss, and the averaging, with room
    };
    const Case cases[] = {
        {DvStandard::Pal, DvResolution::Full, 1, 720, 576, 1.5},
        {DvStandard::Pal, DvResolution::Half, 2, 360, 288, 3.5},
        {DvStandard::Ntsc, DvResolution::Half, 2, 360, 240, 3.5},
        {DvStandard::Ntsc, DvResolution::Quarter, 4, 180, 120, 3.5},
        {DvStandard::Pal, DvResolution::Dc, 0, 88, 72, 0.0},  // 720 / 88 is no whole factor
    };
    const auto folder = tempfolder::OwnTempFolder("dv-stream-test");
    const auto pal = dvtest::MakeClip(folder, DvStandard::Pal, 3);
    const auto ntsc = dvtest::MakeClip(folder, DvStandard::Ntsc, 3);
    ASSERT_EQ(pal.dvFrames.size(), 3U) << "ffmpeg makes the DV stream";
    ASSERT_EQ(ntsc.dvFrames.size(), 3U);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto& clip = c.standard == DvStandard::Pal ? pal : ntsc;
        Sink sink;
        std::vector<FrameFormat> formats;
        auto events = sink.Events();
        auto frame = events.frame;
        events.frame = [&](Frame& f) {
            formats.push_back(f.format);
            frame(f);
        };
        DvFrameReceiver receiver(c.resolution, events);
        for (const auto& dv : clip.dvFrames) {
            EXPECT_EQ(DvFrameStandard(dv.data(), dv.size()), c.standard);
            EXPECT_TRUE(receiver.Receive(dv.data(), dv.size()));
        }
        EXPECT_EQ(receiver.LastStandard(), c.standard);
        std::lock_guard<std::mutex> guard(sink.lock);
        ASSERT_EQ(sink.frames.size(), clip.dvFrames.size());
        for (const FrameFormat& format : formats) {
            EXPECT_EQ(format, (FrameFormat{PixelFormat::Bgr24, c.width, c.height}));
        }
        for (const auto& [sequence, picture] : sink.frames) {
            ASSERT_EQ(picture.size(), static_cast<std::size_t>(c.width) * c.height * 3);
            if (c.factor == 0) {
                continue;
            }
            const auto expected =
                dvtest::Shrink(clip.pictures[sequence], clip.width, clip.height, c.factor);
            EXPECT_LT(compressedtest::Compare(picture, expected).mean, c.meanError)
                << "frame " << sequence;
        }
    }
}

TEST(DvStream, BytesThatAreNoWholeDvFrameMakeNoFrame) {
    const auto folder = tempfolder::OwnTempFolder("dv-stream-test");
    const auto clip = dvtest::MakeClip(folder, DvStandard::Pal, 1);
    ASSERT_EQ(clip.dvFrames.size(), 1U);
    Sink sink;
    DvFrameReceiver receiver(DvResolution::Half, sink.Events());
    auto cut = clip.dvFrames[0];
    cut.resize(120000);  // a PAL frame cut to NTSC's length
    auto other = clip.dvFrames[0];
    other[0] = 0x3F;  // a first block that is no header
    for (const auto& bytes : {cut, other, std::vector<std::uint8_t>(144000, 0xFF)}) {
        EXPECT_FALSE(receiver.Receive(bytes.data(), bytes.size()));
    }
    EXPECT_TRUE(sink.frames.empty());
    EXPECT_FALSE(receiver.LastStandard().has_value());
}

TEST(DvStream, AMachineWithoutAFireWireBusSaysSo) {
    if (DvBusProblem().empty()) {
        GTEST_SKIP() << "this machine has a FireWire bus";
    }
    EXPECT_NE(DvBusProblem().find("FireWire (IEEE 1394) bus"), std::string::npos) << DvBusProblem();
    for (const DeviceInfo& device : ListDvDevices()) {
        EXPECT_EQ(device.busPath.rfind("loopback:", 0), 0U) << "only the layer's own camera";
    }
}

}  // namespace
