// A planar YUV picture made by Convert, in a patch: an interleaved YUV picture (a colour picture
// file read on every frame of a clock and turned into YUV by ColorModel, or the capture layer's
// test pattern grabbed as YUV12) put into plane order by Convert, then split by ExtractChannel
// and keyed by ChromaKeyDetector. Each plane of Convert's picture is the interleaved picture's
// channel, the channel extracted is that plane, and the key is the one numpy computes from the
// interleaved picture.
#include "analysis_extras_ids.h"
#include "imaging_extras_ids.h"
#include "imaging_ids.h"
#include "imaging_patch.h"
#include "platform/capture/capture_device.h"
#include "video_ids.h"
#include "zontara/core/param_value.h"

namespace {

using imagingpatch::Facts;
using imagingpatch::ImagingPatchTest;

constexpr int kWidth = 42, kHeight = 30;

enum { kFileName = 0 };
enum { kDestinationOrdering = 1, kDestinationOrigin = 2 };
enum { kPlaneOrder = 2, kTopLeft = 1, kBottomLeft = 2 };
enum { kYuvModel = 8 };
enum { kKeyU = 0, kKeyV = 1, kInvertU = 2, kImageType = 4 };
enum { kColour = 0, kBlackWhite = 1 };
enum { kGrabberDevice = 0, kGrabberType = 3, kGrabberWidth = 4, kGrabberHeight = 5 };
enum { kYuv12 = 3 };

struct Case {
    const char* name;
    bool grabbed;   // the test pattern grabbed as YUV12 (bottom-up), else the picture file
    int origin;     // Convert's "destination origin" item
    int channel;    // ExtractChannel's "Channel", from 1
    int imageType;  // ChromaKeyDetector's "Image_Type"
    int u, v;
    bool invertU;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The capture layer's test pattern among the devices the grabber lists.
int TestPatternDevice() {
    int index = 0;
    for (const auto& device : ztr::capture::ListDevices()) {
        if (device.busPath == ztr::capture::kPatternBusPath)
            break;
        ++index;
    }
    return index;
}

class PlanarYuvPatch : public ImagingPatchTest, public ::testing::WithParamInterface<Case> {
protected:
    // The interleaved YUV picture of the case.
    CBlockView* YuvSource(const Case& c) {
        if (c.grabbed)
            return Block(CLSID_FrameGrabber, "test pattern",
                         {{kGrabberDevice, CParamValue(TestPatternDevice())},
                          {kGrabberType, CParamValue(static_cast<int>(kYuv12))},
                          {kGrabberWidth, CParamValue(kWidth)},
                          {kGrabberHeight, CParamValue(kHeight)}});
        WritePicture();
        CBlockView* reader = Block(CLSID_ImagingExtrasPictureReadSync, "picture",
                                   {{kFileName, CParamValue(Path("picture.png"))}});
        CBlockView* yuv =
            Block(CLSID_ColorConvert, "yuv", {{0, CParamValue(static_cast<int>(kYuvModel))}});
        Link(Clock(), 0, reader, 0);
        Link(reader, 0, yuv, 0);
        return yuv;
    }

    // Red grows to the right, blue downwards, green in bands: the chroma crosses the thresholds.
    void WritePicture() {
        auto picture = ztr::ipl::testing::MakeImage({IPL_DEPTH_8U, 3}, kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                ztr::ipl::testing::SetAt(*picture, x, y, 2, x * 255.0 / (kWidth - 1));
                ztr::ipl::testing::SetAt(*picture, x, y, 1, ((x + 2 * y) % 9) * 28.0);
                ztr::ipl::testing::SetAt(*picture, x, y, 0, y * 255.0 / (kHeight - 1));
            }
        imagingpatch::SavePicture(Path("picture.png"), *picture);
    }
};

TEST_P(PlanarYuvPatch, PlanesChannelAndKeyAreTheInterleavedPictures) {
    const Case& c = GetParam();
    CBlockView* yuv = YuvSource(c);
    CBlockView* planar = Block(CLSID_ImagingExtrasConvert, "planar",
                               {{kDestinationOrdering, CParamValue(static_cast<int>(kPlaneOrder))},
                                {kDestinationOrigin, CParamValue(c.origin)}});
    CBlockView* channel =
        Block(CLSID_ImageExtractChannel, "channel", {{0, CParamValue(c.channel)}});
    CBlockView* key = Block(CLSID_AnalysisExtrasChromaKeyDetector, "key",
                            {{kKeyU, CParamValue(c.u)},
                             {kKeyV, CParamValue(c.v)},
                             {kInvertU, CParamValue(c.invertU ? 1 : 0)},
                             {kImageType, CParamValue(c.imageType)}});
    Link(yuv, 0, planar, 0);
    Link(planar, 0, channel, 0);
    Link(planar, 0, key, 0);
    ASSERT_TRUE(Built());
    ASSERT_TRUE(RunUntilWritten(key, 3));
    Facts facts{{"channel", c.channel},
                {"u", c.u},
                {"v", c.v},
                {"invert_u", c.invertU ? 1 : 0},
                {"colour", c.imageType == kColour ? 1 : 0}};
    const std::pair<const char*, CBlockView*> outputs[] = {
        {"yuv", yuv}, {"planar", planar}, {"channel", channel}, {"key", key}};
    for (const auto& [name, block] : outputs) {
        const auto image = OutputImage(block);
        ASSERT_NE(image, nullptr) << name;
        SaveForOracle(name, *image, &facts);
    }
    EXPECT_TRUE(OracleAgrees("planar_yuv", facts));
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
}

INSTANTIATE_TEST_SUITE_P(
    Chains, PlanarYuvPatch,
    ::testing::Values(
        Case{"PictureTopDownUPlaneGreyKey", false, kTopLeft, 2, kBlackWhite, 127, 127, false},
        Case{"PictureBottomUpVPlaneGreyKeyUInverted", false, kBottomLeft, 3, kBlackWhite, 110, 140,
             true},
        Case{"PictureBottomUpYPlaneColourKey", false, kBottomLeft, 1, kColour, 127, 127, false},
        Case{"TestPatternYuv12GreyKey", true, 0, 2, kBlackWhite, 127, 127, false},
        Case{"TestPatternYuv12ColourKey", true, 0, 3, kColour, 100, 100, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
