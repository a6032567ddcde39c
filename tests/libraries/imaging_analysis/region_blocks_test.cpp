// The region blocks: ExcludeAreas' add and replace rules, its full list, its painting and
// overlay; SetROI's command sequences and the regions it gives; Draw2PointElement's points.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "analysis_host.h"
#include "draw_two_points.h"
#include "exclude_areas.h"
#include "set_roi.h"

namespace analysistest {
namespace {

unsigned char Byte(const IplImage& image, int x, int y, int c = 0) {
    return static_cast<unsigned char>(
        image.imageData[y * image.widthStep + x * image.nChannels + c]);
}

struct Exclusion {
    AnalysisHost host{new CExcludeAreas};
    DWORD stamp = 0;

    explicit Exclusion(int channels = 1) {
        host.scheduler.SetInput(0, imagingtest::Format(64, 48, IPL_DEPTH_8U, channels));
        host.scheduler.SetInput(1, imagingtest::Format(64, 48, IPL_DEPTH_8U, 1));
        host.scheduler.MakeInPlace(0, 0);
        host.scheduler.MakeInPlace(1, 1);
        host.scheduler.SetMatrixInput(2, {0, 2, 2});
    }
    // A rectangle arriving with a new time stamp (or the old one).
    void Send(int l, int t, int r, int b, bool fresh = true) {
        host.scheduler.SetMatrixValues(2, {double(l), double(t), double(r), double(b)});
        if (fresh)
            host.scheduler.timeStamp = ++stamp;
        ASSERT_EQ(host.Execute(), S_OK);
    }
    CExcludeAreas::Record Record() { return static_cast<CExcludeAreas*>(host.block)->Snapshot(); }
};

TEST(ExcludeAreas, TheFirstRectangleIsAddedThenReplaced) {
    Exclusion e;
    ASSERT_EQ(e.host.Ready(), S_OK);
    e.Send(30, 20, 10, 5);  // corners reversed: put in order
    CExcludeAreas::Record r = e.Record();
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.selected, 0);
    EXPECT_EQ(r.addMode, 0);
    EXPECT_EQ(
        (std::vector<int>{r.areas[0].left, r.areas[0].top, r.areas[0].right, r.areas[0].bottom}),
        (std::vector<int>{10, 5, 30, 20}));
    // Not in add mode: the next one replaces area 0.
    e.Send(1, 1, 4, 4);
    r = e.Record();
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.areas[0].right, 4);
    // Ignored: touching the right edge, empty, or an old time stamp.
    for (auto [l, t, rr, b, fresh] : {std::tuple{0, 0, 64, 10, true}, std::tuple{5, 5, 5, 9, true},
                                      std::tuple{2, 2, 9, 9, false}}) {
        e.Send(l, t, rr, b, fresh);
        EXPECT_EQ(e.Record().areas[0].right, 4);
    }
}

TEST(ExcludeAreas, TheSixtyFifthAreaIsRefused) {
    Exclusion e;
    ASSERT_EQ(e.host.Ready(), S_OK);
    auto* block = static_cast<CExcludeAreas*>(e.host.block);
    for (int i = 0; i < CExcludeAreas::kMaxAreas; ++i) {
        block->SetAddMode(true);
        e.Send(i % 60, 1, i % 60 + 2, 3);
    }
    ASSERT_EQ(e.Record().count, 64);
    e.host.TakeMessages();
    block->SetAddMode(true);
    e.Send(1, 10, 5, 20);
    EXPECT_EQ(e.Record().count, 64);
    EXPECT_EQ(e.Record().addMode, 0);
    const auto messages = e.host.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Maximum number of areas reached.\n");
    EXPECT_EQ(messages[0].level, ZTRM_WARNING_LEVEL);
}

TEST(ExcludeAreas, RemovingTheLastAreaReturnsToAddMode) {
    Exclusion e;
    ASSERT_EQ(e.host.Ready(), S_OK);
    e.Send(1, 1, 4, 4);
    auto* block = static_cast<CExcludeAreas*>(e.host.block);
    block->RemoveSelected();
    const CExcludeAreas::Record r = e.Record();
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.selected, -1);
    EXPECT_EQ(r.addMode, 1);
}

TEST(ExcludeAreas, PaintsTheBackgroundChannelByChannel) {
    const struct {
        COLORREF background;
        std::vector<int> bgr;  // the painted bytes
    } cases[] = {{0x00000000, {0, 0, 0}}, {0x00FFFFFF, {255, 255, 255}}, {0x000000FF, {0, 0, 255}}};
    for (const auto& c : cases) {
        Exclusion e(3);
        std::memset(e.host.scheduler.InputImage(0)->imageData, 77,
                    static_cast<std::size_t>(e.host.scheduler.InputImage(0)->imageSize));
        auto* block = static_cast<CExcludeAreas*>(e.host.block);
        block->Edit([&](CExcludeAreas::Record& r) { r.background = c.background; });
        ASSERT_EQ(e.host.Ready(), S_OK);
        e.Send(10, 5, 20, 15);
        const IplImage& erased = *e.host.scheduler.OutputImage(0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Byte(erased, 12, 7, k), c.bgr[static_cast<std::size_t>(k)]);
            EXPECT_EQ(Byte(erased, 20, 7, k), 77);  // the right column is outside
        }
        // The overlay outlines the selected area twice as thick, with its diagonals.
        const IplImage& overlay = *e.host.scheduler.OutputImage(1);
        EXPECT_EQ(Byte(overlay, 15, 5), 255);
        EXPECT_EQ(Byte(overlay, 14, 10), 255);
    }
}

TEST(ExcludeAreas, WithoutOverlayTheOverlayPictureIsUntouched) {
    Exclusion e;
    static_cast<CExcludeAreas*>(e.host.block)->SetOverlay(false);
    ASSERT_EQ(e.host.Ready(), S_OK);
    e.Send(10, 5, 20, 15);
    const IplImage& overlay = *e.host.scheduler.OutputImage(1);
    for (int i = 0; i < overlay.imageSize; ++i)
        ASSERT_EQ(overlay.imageData[i], 0);
}

TEST(ExcludeAreas, LoadedCountsBeyondTheTableAreCut) {
    CExcludeAreas::Record stored{};
    stored.count = 1000;
    stored.selected = 900;
    Exclusion e;
    ASSERT_EQ(e.host.block->LoadPrivateData(sizeof stored, &stored), S_OK);
    EXPECT_EQ(e.Record().count, 64);
    EXPECT_EQ(e.Record().selected, -1);
    ASSERT_EQ(e.host.Ready(), S_OK);
    e.Send(1, 1, 4, 4);
}

TEST(ExcludeAreas, InitAndCheckRefusals) {
    AnalysisHost sizes(new CExcludeAreas);
    sizes.scheduler.SetInput(0, imagingtest::Format(64, 48, IPL_DEPTH_8U));
    sizes.scheduler.SetInput(1, imagingtest::Format(32, 48, IPL_DEPTH_8U));
    EXPECT_EQ(sizes.block->Init(), E_FAIL);
    EXPECT_EQ(sizes.TakeErrors(),
              std::vector<std::string>{"Erase image and overlay image must have the same size.\n"});
    Exclusion e;
    e.host.scheduler.SetMatrixInput(2, {1, 2, 2});
    EXPECT_EQ(e.host.Ready(), E_FAIL);
    EXPECT_EQ(e.host.TakeErrors(),
              std::vector<std::string>{"The Input vector must be a rectangle from a DisplayClick "
                                       "block (Row = 2, Col=2).\n"});
}

struct RoiHost {
    AnalysisHost host{new CSetROI};
    explicit RoiHost(bool bottomUp = false) {
        ZTR_IMAGE_INIT_DATA format = imagingtest::Format(64, 48, IPL_DEPTH_8U);
        format.bFlipped = bottomUp ? TRUE : FALSE;
        host.scheduler.SetInput(0, format);
        host.scheduler.SetMatrixInput(1, {0, 2, 2});
    }
    RegionRect Run(int x1, int y1, int x2, int y2) {
        host.scheduler.SetMatrixValues(1, {double(x1), double(y1), double(x2), double(y2)});
        EXPECT_EQ(host.Execute(), S_OK);
        const IplImage* out = host.scheduler.OutputImage(0);
        if (out->roi == nullptr)
            return {};
        return {out->roi->xOffset, out->roi->yOffset, out->roi->width, out->roi->height};
    }
    void Command() { EXPECT_EQ(host.SetInt(0, 0), S_OK); }
};

bool operator==(const RegionRect& a, const RegionRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(SetROI, CommandSequences) {
    const RegionRect whole{0, 0, 64, 48};
    {
        RoiHost r;
        ASSERT_EQ(r.host.Ready(), S_OK);
        EXPECT_TRUE(r.Run(10, 5, 30, 25) == whole);  // before any command
        r.Command();                                 // "Load"
        EXPECT_TRUE(r.Run(10, 5, 30, 25) == (RegionRect{10, 5, 20, 20}));
        // Held: later rectangles are not taken.
        EXPECT_TRUE(r.Run(0, 0, 8, 8) == (RegionRect{10, 5, 20, 20}));
        r.Command();  // "Clear"
        EXPECT_TRUE(r.Run(0, 0, 8, 8) == whole);
        r.Command();  // "Load" again takes the rectangle present now
        EXPECT_TRUE(r.Run(0, 0, 8, 8) == (RegionRect{0, 0, 8, 8}));
    }
    {
        RoiHost r;
        ASSERT_EQ(r.host.Ready(), S_OK);
        r.Command();
        r.Command();  // "Load" then "Clear" before an execution
        EXPECT_TRUE(r.Run(10, 5, 30, 25) == whole);
    }
}

TEST(SetROI, RegionsOfBottomUpAndOutsideRectangles) {
    const struct {
        bool bottomUp;
        int x1, y1, x2, y2;
        RegionRect expected;
    } cases[] = {
        {true, 10, 5, 30, 25, {10, 23, 20, 20}},      // first memory row 48 - 5 - 20
        {false, 30, 25, 10, 5, {10, 5, 20, 20}},      // reversed corners
        {false, -10, 40, 100, 60, {0, 40, 64, 8}},    // clipped to the picture
        {false, 100, 100, 200, 200, {0, 0, 64, 48}},  // nothing inside: the whole picture
    };
    for (const auto& c : cases) {
        RoiHost r(c.bottomUp);
        ASSERT_EQ(r.host.Ready(), S_OK);
        r.Command();
        EXPECT_TRUE(r.Run(c.x1, c.y1, c.x2, c.y2) == c.expected) << c.x1 << "," << c.y1;
    }
}

TEST(SetROI, TheLabelFollowsTheCommandAndOtherShapesAreRefused) {
    RoiHost r;
    ZTR_BLOCK_INFO* info = nullptr;
    r.Command();
    r.host.block->GetBlockInfo(&info);
    EXPECT_STREQ(info->pParam[0].pchName, "Clear");
    r.Command();
    r.host.block->GetBlockInfo(&info);
    EXPECT_STREQ(info->pParam[0].pchName, "Load");
    r.host.scheduler.SetMatrixInput(1, {0, 1, 2});
    EXPECT_EQ(r.host.Ready(), E_FAIL);
}

TEST(Draw2PointElement, PointsOfEveryKind) {
    const struct {
        bool floatPoints;
        bool bottomUp;
        std::vector<double> points;
        int x, y;  // a pixel the line must cover
        bool drawn;
    } cases[] = {
        {false, false, {10, 30, 20, 30}, 15, 30, true},
        {true, false, {10.9, 20.2, 10.9, 40.7}, 10, 25, true},
        {false, true, {5, 30, 40, 30}, 20, 70, true},  // y = 30 drawn at row 70 of 100
    };
    for (const auto& c : cases) {
        AnalysisHost host(new CDraw2PointElement);
        ZTR_IMAGE_INIT_DATA format = imagingtest::Format(64, 100, IPL_DEPTH_8U);
        format.bFlipped = c.bottomUp ? TRUE : FALSE;
        host.scheduler.SetInput(0, format);
        host.scheduler.MakeInPlace(0);
        host.scheduler.SetMatrixInput(1, {c.floatPoints ? 1 : 0, 2, 2});
        host.scheduler.SetMatrixValues(1, c.points);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(Byte(*host.scheduler.OutputImage(0), c.x, c.y), 170) << c.x << "," << c.y;
    }
    // An invalid point matrix leaves the picture as it was.
    AnalysisHost host(new CDraw2PointElement);
    host.scheduler.SetInput(0, imagingtest::Format(64, 100, IPL_DEPTH_8U));
    host.scheduler.MakeInPlace(0);
    host.scheduler.SetMatrixInput(1, {0, 2, 2});
    host.scheduler.SetMatrixValues(1, {0, 0, 63, 99}, false);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    const IplImage& out = *host.scheduler.OutputImage(0);
    for (int i = 0; i < out.imageSize; ++i)
        ASSERT_EQ(out.imageData[i], 0);
    // The type selects its icon; other shapes are refused at message level.
    EXPECT_EQ(host.SetInt(0, 3), S_OK);
    EXPECT_EQ(host.GetInt(0), 1);
    AnalysisHost shape(new CDraw2PointElement);
    shape.scheduler.SetInput(0, imagingtest::Format(8, 8, IPL_DEPTH_8U));
    shape.scheduler.SetMatrixInput(1, {0, 1, 2});
    EXPECT_EQ(shape.block->Init(), E_FAIL);
    const auto messages = shape.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The Row must be 2 and the Col must be 2.\n");
    EXPECT_EQ(messages[0].level, ZTRM_MESSAGE_LEVEL);
}

}  // namespace
}  // namespace analysistest
