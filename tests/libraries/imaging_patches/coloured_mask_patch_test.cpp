// CopyColouredMask in a patch: a black-and-white mask read from a file on every frame of a filled
// colour frame, painted over that frame and saved by PictureWrite. The output has the
// destination's colour model, so PictureWrite takes a blue-green-red one as it is, and a
// red-green-blue one once ColorModel has turned it back; the file shows the colour where the mask
// is white and the frame elsewhere.
#include "fx_ids.h"
#include "imaging_extras_ids.h"
#include "imaging_ids.h"
#include "imaging_patch.h"
#include "zontara/core/param_value.h"

namespace {

using imagingpatch::Facts;
using imagingpatch::ImagingPatchTest;

constexpr int kWidth = 32, kHeight = 24;
constexpr int kRed = 10, kGreen = 200, kBlue = 60;

enum { kFrameWidth = 0, kFrameHeight = 1, kFrameRed = 3, kFrameGreen = 4, kFrameBlue = 5 };
enum { kFrameFps = 6 };
enum { kFileName = 0 };
enum { kBgrModel = 1, kRgbModel = 2 };

struct Case {
    const char* name;
    bool rgbDestination;  // the frame turned to red-green-blue before it is painted on
    double red, green, blue;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ColouredMaskPatch : public ImagingPatchTest, public ::testing::WithParamInterface<Case> {
protected:
    // A white disc and a white bar on black.
    void WriteMask() {
        auto mask = ztr::ipl::testing::MakeImage({}, kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool disc = (x - 10) * (x - 10) + (y - 9) * (y - 9) <= 36;
                const bool bar = x >= 22 && x < 26 && y >= 3;
                ztr::ipl::testing::SetAt(*mask, x, y, 0, disc || bar ? 255 : 0);
            }
        imagingpatch::SavePicture(Path("mask.png"), *mask);
    }
};

TEST_P(ColouredMaskPatch, TheFileShowsTheColourWhereTheMaskIsWhite) {
    const Case& c = GetParam();
    WriteMask();
    CBlockView* frame = Block(CLSID_ImagingExtrasFilledFrame, "frame",
                              {{kFrameWidth, CParamValue(kWidth)},
                               {kFrameHeight, CParamValue(kHeight)},
                               {kFrameRed, CParamValue(kRed)},
                               {kFrameGreen, CParamValue(kGreen)},
                               {kFrameBlue, CParamValue(kBlue)},
                               {kFrameFps, CParamValue(50.0)}});
    CBlockView* mask = Block(CLSID_ImagingExtrasPictureReadSync, "mask",
                             {{kFileName, CParamValue(Path("mask.png"))}});
    CBlockView* destination = frame;
    if (c.rgbDestination) {
        destination =
            Block(CLSID_ColorConvert, "to RGB", {{0, CParamValue(static_cast<int>(kRgbModel))}});
        Link(frame, 0, destination, 0);
    }
    CBlockView* paint =
        Block(CLSID_FxCopyColouredMask, "paint",
              {{0, CParamValue(c.red)}, {1, CParamValue(c.green)}, {2, CParamValue(c.blue)}});
    CBlockView* saved = paint;
    if (c.rgbDestination) {
        saved =
            Block(CLSID_ColorConvert, "to BGR", {{0, CParamValue(static_cast<int>(kBgrModel))}});
        Link(paint, 0, saved, 0);
    }
    CBlockView* writer = Block(CLSID_ImagingExtrasPictureWrite, "writer",
                               {{kFileName, CParamValue(Path("painted.png"))}});
    Link(frame, 0, mask, 0);
    Link(mask, 0, paint, 0);
    Link(destination, 0, paint, 1);
    Link(saved, 0, writer, 0);
    ASSERT_TRUE(Built());
    ASSERT_TRUE(RunUntilWritten(saved, 3));
    EXPECT_EQ(Log().find("Only 24 bit BGR images are supported."), std::string::npos) << Log();
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
    const Facts facts{
        {"red", kRed},           {"green", kGreen},           {"blue", kBlue},
        {"fraction_red", c.red}, {"fraction_green", c.green}, {"fraction_blue", c.blue}};
    EXPECT_TRUE(OracleAgrees("coloured_mask", facts));
}

INSTANTIATE_TEST_SUITE_P(Destinations, ColouredMaskPatch,
                         ::testing::Values(Case{"BgrRed", false, 1.0, 0.0, 0.0},
                                           Case{"BgrHalfGreenBlue", false, 0.0, 0.5, 1.0},
                                           Case{"RgbOrange", true, 1.0, 0.25, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
