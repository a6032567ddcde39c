// CopyColouredMask in a patch: a black-and-white mask read from a file on every frame of a filled
// colour frame, painted over that frame and saved by PictureWrite. The output has the
// destination's colour model, so PictureWrite takes a blue-green-red one as it is, and a
// red-green-blue one once ColorModel has turned it back; the file shows the colour where the mask
// is white and the frame elsewhere.
//
// Then a mask and a destination picture each read from a file and turned bottom-up by Convert or
// left as the file has it: whatever the two origins, the output (in the mask's origin) seen
// upright is numpy's painting of the upright pictures.
#include <random>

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

struct OriginCase {
    const char* name;
    bool maskBottomUp, destinationBottomUp;
};

void PrintTo(const OriginCase& c, std::ostream* os) {
    *os << c.name;
}

class ColouredMaskOrigins : public ImagingPatchTest,
                            public ::testing::WithParamInterface<OriginCase> {
protected:
    static constexpr int kMaskWidth = 30, kMaskHeight = 20;

    // A mask that is not the same upside down (a disc in the upper left, a bar hanging from the
    // top) and a destination of noise, so that a row taken from the wrong end shows.
    void WritePictures() {
        auto mask = ztr::ipl::testing::MakeImage({}, kMaskWidth, kMaskHeight);
        auto destination = ztr::ipl::testing::MakeImage({IPL_DEPTH_8U, 3}, kMaskWidth, kMaskHeight);
        std::mt19937 noise(70);
        for (int y = 0; y < kMaskHeight; ++y)
            for (int x = 0; x < kMaskWidth; ++x) {
                const bool disc = (x - 7) * (x - 7) + (y - 6) * (y - 6) <= 16;
                const bool bar = x >= 20 && x < 24 && y < 13;
                ztr::ipl::testing::SetAt(*mask, x, y, 0, disc || bar ? 255 : 0);
                for (int c = 0; c < 3; ++c)
                    ztr::ipl::testing::SetAt(*destination, x, y, c,
                                             static_cast<double>(noise() % 256));
            }
        imagingpatch::SavePicture(Path("mask.png"), *mask);
        imagingpatch::SavePicture(Path("dest.png"), *destination);
    }
};

TEST_P(ColouredMaskOrigins, TheOutputSeenUprightIsNumpysPaintingOfTheUprightPictures) {
    const OriginCase& c = GetParam();
    WritePictures();
    CBlockView* clock = Clock();
    CBlockView* mask = PictureReader(clock, "mask.png", c.maskBottomUp);
    CBlockView* destination = PictureReader(clock, "dest.png", c.destinationBottomUp);
    CBlockView* paint =
        Block(CLSID_FxCopyColouredMask, "paint",
              {{0, CParamValue(1.0)}, {1, CParamValue(0.0)}, {2, CParamValue(0.5)}});
    Link(mask, 0, paint, 0);
    Link(destination, 0, paint, 1);
    ASSERT_TRUE(Built());
    ASSERT_TRUE(RunUntilWritten(paint, 3));
    const auto painted = OutputImage(paint);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(painted->origin, c.maskBottomUp ? IPL_ORIGIN_BL : IPL_ORIGIN_TL);
    Facts facts{{"fraction_red", 1.0}, {"fraction_green", 0.0}, {"fraction_blue", 0.5}};
    SaveForOracle("painted", *painted, &facts);
    EXPECT_TRUE(OracleAgrees("coloured_mask_origins", facts));
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
}

INSTANTIATE_TEST_SUITE_P(
    Origins, ColouredMaskOrigins,
    ::testing::Values(OriginCase{"BothTopDown", false, false},
                      OriginCase{"BothBottomUp", true, true},
                      OriginCase{"TopDownMaskBottomUpDestination", false, true},
                      OriginCase{"BottomUpMaskTopDownDestination", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
