// The region display's geometry rules (zoom sizes, coordinate conversions, sizing with the aspect
// ratio, placement) and the byte form of its private data.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "region_display_geometry.h"
#include "region_display_record.h"

// Where the comparisons find them: the records are the platform's, in the global namespace.
inline bool operator==(SIZE a, SIZE b) {
    return a.cx == b.cx && a.cy == b.cy;
}
inline bool operator==(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

using namespace ztr::imaging;

TEST(RegionDisplayGeometry, ZoomModesSizeTheDisplayAndNeverToNothing) {
    const SIZE source{64, 48};
    EXPECT_EQ(ZoomedDisplaySize(kZoomQuarter, source), (SIZE{16, 12}));
    EXPECT_EQ(ZoomedDisplaySize(kZoomHalf, source), (SIZE{32, 24}));
    EXPECT_EQ(ZoomedDisplaySize(kZoomSource, source), source);
    EXPECT_EQ(ZoomedDisplaySize(kZoomDouble, source), (SIZE{128, 96}));
    EXPECT_EQ(ZoomedDisplaySize(kZoomFourTimes, source), (SIZE{256, 192}));
    EXPECT_EQ(ZoomedDisplaySize(kZoomHalf, SIZE{5, 7}), (SIZE{2, 3}));
    // A quarter of a 3 x 2 image would have no pixels to divide the conversions by.
    EXPECT_EQ(ZoomedDisplaySize(kZoomQuarter, SIZE{3, 2}), (SIZE{1, 1}));
    EXPECT_EQ(ScaledDisplaySize(source, 1.5, 0.25), (SIZE{96, 12}));
    EXPECT_EQ(ScaledDisplaySize(source, 0.999, 1.0), (SIZE{63, 48}));
    // Factors from a damaged record.
    EXPECT_EQ(ScaledDisplaySize(source, 0.0, -2.0), (SIZE{1, 1}));
    EXPECT_EQ(ScaledDisplaySize(source, std::nan(""), 1e300), (SIZE{1, INT_MAX}));
}

TEST(RegionDisplayGeometry, PointsAndRectanglesConvertBetweenDisplayAndSource) {
    const SIZE source{64, 48};
    const SIZE twice{128, 96};
    const SIZE half{32, 24};
    EXPECT_EQ(DisplayToSource(POINT{41, 31}, twice, source), (POINT{20, 15}));
    EXPECT_EQ(DisplayToSource(POINT{7, 5}, half, source), (POINT{14, 10}));
    EXPECT_EQ(SourceToDisplay(POINT{21, 15}, source, twice), (POINT{42, 30}));
    EXPECT_EQ(SourceToDisplay(POINT{21, 15}, source, half), (POINT{10, 7}));
    EXPECT_EQ(SourceToDisplay(RECT{2, 4, 63, 47}, source, twice), (RECT{4, 8, 126, 94}));
    EXPECT_EQ(DisplayToSource(RECT{0, 20, 32, 24}, half, source), (RECT{0, 40, 64, 48}));
    // Wide products do not overflow.
    EXPECT_EQ(DisplayToSource(POINT{100000, 1}, SIZE{100000, 1}, SIZE{100000, 1}),
              (POINT{100000, 1}));

    EXPECT_EQ(ClampToClient(POINT{-30, 500}, twice), (POINT{0, 95}));
    EXPECT_EQ(ClampToClient(POINT{128, 96}, twice), (POINT{127, 95}));
    EXPECT_EQ(NormalizedInClient(POINT{50, 40}, POINT{20, 10}, twice), (RECT{20, 10, 50, 40}));
    EXPECT_EQ(NormalizedInClient(POINT{30, 20}, POINT{-5, 50}, half), (RECT{0, 20, 30, 24}));

    const RECT stored{10, 10, 30, 20};
    EXPECT_TRUE(InsideShrunk(POINT{14, 14}, stored, 4));
    EXPECT_FALSE(InsideShrunk(POINT{13, 15}, stored, 4));
    EXPECT_FALSE(InsideShrunk(POINT{26, 15}, stored, 4));
    EXPECT_FALSE(InsideShrunk(POINT{20, 16}, stored, 4));
}

TEST(RegionDisplayGeometry, SizingKeepsTheSourcesAspectRatioByTheDraggedEdge) {
    const SIZE source{64, 48};  // 4:3
    struct Case {
        SIZE proposed;
        SizingEdge edge;
        SIZE expected;
    } cases[] = {
        {{200, 96}, SizingEdge::Right, {200, 150}},
        {{200, 96}, SizingEdge::Left, {200, 150}},
        {{200, 96}, SizingEdge::Bottom, {128, 96}},
        {{200, 96}, SizingEdge::Top, {128, 96}},
        // A corner: the side that needs the larger change follows the other.
        {{200, 96}, SizingEdge::BottomRight, {200, 150}},
        {{100, 150}, SizingEdge::TopLeft, {200, 150}},
        {{160, 120}, SizingEdge::BottomRight, {160, 120}},  // already 4:3
        // Never below 20 a side, before and after the correction.
        {{10, 5}, SizingEdge::Right, {20, 20}},
        {{40, 2}, SizingEdge::Bottom, {26, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.proposed.cx << "x" << c.proposed.cy << " edge "
                                          << static_cast<int>(c.edge));
        EXPECT_EQ(AspectCorrectedClient(c.proposed, source, c.edge), c.expected);
    }
    EXPECT_EQ(EdgeOfChange(SIZE{64, 48}, SIZE{80, 48}), SizingEdge::Right);
    EXPECT_EQ(EdgeOfChange(SIZE{64, 48}, SIZE{64, 40}), SizingEdge::Bottom);
    EXPECT_EQ(EdgeOfChange(SIZE{64, 48}, SIZE{70, 40}), SizingEdge::BottomRight);
}

TEST(RegionDisplayGeometry, StoredPlacementsAreUsedOnlyNearTheWorkArea) {
    const RECT work{0, 0, 1280, 800};
    struct Case {
        LONG left;
        LONG top;
        bool used;
    } cases[] = {{100, 100, true},  {-19, -19, true},   {-20, 100, false}, {100, -20, false},
                 {1279, 799, true}, {1280, 100, false}, {100, 800, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlacementAccepted(RECT{c.left, c.top, c.left + 50, c.top + 50}, work), c.used)
            << c.left << "," << c.top;
    }
    EXPECT_EQ(RandomWindowPosition(1000, 1000, work, SIZE{300, 200}), (POINT{20, 400}));
    // A window as wide as the work area (or wider) has no room to be moved in.
    EXPECT_EQ(RandomWindowPosition(1000, 1000, work, SIZE{1280, 900}), (POINT{0, 0}));
}

TEST(RegionDisplayGeometry, ResamplingFollowsTheDisplaySize) {
    const SIZE source{64, 48};
    EXPECT_EQ(ScalingFor(SIZE{128, 96}, source), Scaling::Zoom);
    EXPECT_EQ(ScalingFor(SIZE{32, 24}, source), Scaling::Decimate);
    EXPECT_EQ(ScalingFor(SIZE{64, 48}, source), Scaling::Resize);
    EXPECT_EQ(ScalingFor(SIZE{128, 24}, source), Scaling::Resize);
    EXPECT_EQ(ScalingFor(SIZE{128, 48}, source), Scaling::Resize);
}

TEST(RegionDisplayRecord, HasItsByteFormAndDefaults) {
    DisplayRecord record;
    record.show = 0;
    record.caption = 1;
    record.aspect = 0;
    record.reserved = {0xAB, 0xCD, 0xEF, 0x01};
    record.scaleX = 1.5;
    record.scaleY = -0.25;
    record.zoomMode = 4;
    record.placement.length = 44;
    record.placement.showCmd = 1;
    record.placement.ptMinPosition = {-1, -1};
    record.placement.rcNormalPosition = {10, 20, 138, 116};
    record.pick = {-3, 4, 500, 600};
    BYTE bytes[kDisplayRecordSize];
    std::memset(bytes, 0x5A, sizeof bytes);
    StoreDisplayRecord(record, bytes);

    const std::vector<BYTE> expected = {
        0,    0,    0,    0,    1,    0,    0,    0,    0,    0,    0,    0,
        0xAB, 0xCD, 0xEF, 0x01, 0,    0,    0,    0,    0,    0,    0xF8, 0x3F,  // 1.5
        0,    0,    0,    0,    0,    0,    0xD0, 0xBF,                          // -0.25
        4,    0,    0,    0,                                                     // zoom
        44,   0,    0,    0,    0,    0,    0,    0,    1,    0,    0,    0,  // length, flags, show
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0,  // min, max x
        0,    0,    0,    0,    10,   0,    0,    0,    20,   0,    0,    0,
        138,  0,    0,    0,    116,  0,    0,    0,    0xFD, 0xFF, 0xFF, 0xFF,
        4,    0,    0,    0,    0xF4, 1,    0,    0,    0x58, 2,    0,    0};
    ASSERT_EQ(expected.size(), kDisplayRecordSize);
    EXPECT_EQ(std::vector<BYTE>(bytes, bytes + kDisplayRecordSize), expected);

    const DisplayRecord back = LoadDisplayRecord(bytes);
    BYTE again[kDisplayRecordSize];
    StoreDisplayRecord(back, again);
    EXPECT_EQ(std::memcmp(bytes, again, sizeof bytes), 0);
    EXPECT_EQ(back.pick, record.pick);
    EXPECT_EQ(back.scaleY, -0.25);

    const DisplayRecord defaults;
    EXPECT_EQ(defaults.show, 1u);
    EXPECT_EQ(defaults.caption, 1u);
    EXPECT_EQ(defaults.aspect, 1u);
    EXPECT_EQ(defaults.zoomMode, 3u);
    EXPECT_EQ(defaults.placement.length, 0u);
}

}  // namespace
