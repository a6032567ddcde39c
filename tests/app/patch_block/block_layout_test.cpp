// The block's box and pins from its block information.
#include <gtest/gtest.h>

#include <tuple>

#include "zontara/app/editor/block_layout.h"

namespace {

auto Tie(const RECT& rc) {
    return std::make_tuple(rc.left, rc.top, rc.right, rc.bottom);
}

#define EXPECT_RECT(rc, l, t, r, b) EXPECT_EQ(Tie(rc), std::make_tuple(l, t, r, b))

TEST(BlockLayout, IconBlockWithoutPinsIsTheMinimumBox) {
    BlockLayoutInput in;
    in.bHasIcons = TRUE;
    const BlockLayout out = ComputeBlockLayout(in);
    EXPECT_RECT(out.body, 0, 0, 52, 44);
    EXPECT_RECT(out.bounds, 0, 0, 52, 44);
    EXPECT_TRUE(out.pins.empty());
    EXPECT_RECT(out.icon, 10, 6, 42, 38);
    EXPECT_RECT(out.paint, 10, 6, 42, 38);
}

TEST(BlockLayout, PinsSpreadEvenlyAndOutputsWidenTheBounds) {
    BlockLayoutInput in;
    in.bHasIcons = TRUE;
    in.nInputs = 3;
    in.nOutputs = 1;
    const BlockLayout out = ComputeBlockLayout(in);
    EXPECT_RECT(out.body, 0, 0, 52, 68);
    EXPECT_RECT(out.bounds, 0, 0, 58, 68);
    ASSERT_EQ(out.pins.size(), 4u);
    // Inputs: step (68 - 36) / 4 = 8.
    EXPECT_RECT(out.pins[0], 0, 8, 6, 20);
    EXPECT_RECT(out.pins[1], 0, 28, 6, 40);
    EXPECT_RECT(out.pins[2], 0, 48, 6, 60);
    // Output: step (68 - 12) / 2 = 28, overlapping the body's right edge by one.
    EXPECT_RECT(out.pins[3], 51, 28, 57, 40);
}

TEST(BlockLayout, ExportedParametersSetTheWidthAndSitOnTheTopEdge) {
    BlockLayoutInput in;
    in.bHasIcons = TRUE;
    in.nExported = 5;
    const BlockLayout out = ComputeBlockLayout(in);
    EXPECT_RECT(out.body, 0, 0, 108, 44);
    ASSERT_EQ(out.pins.size(), 5u);
    EXPECT_RECT(out.pins[0], 8, 0, 20, 5);
    EXPECT_RECT(out.pins[4], 88, 0, 100, 5);
}

TEST(BlockLayout, LabelBlockIsSizedByItsTextAndOwnerDrawnByItsRectangle) {
    BlockLayoutInput label;
    label.nLabelWidth = 61;
    label.nLabelHeight = 13;
    BlockLayout out = ComputeBlockLayout(label);
    EXPECT_RECT(out.body, 0, 0, 81, 25);
    EXPECT_RECT(out.icon, 10, 6, 71, 19);
    EXPECT_RECT(out.paint, 10, 6, 71, 19);

    BlockLayoutInput drawn = label;
    drawn.bOwnerDrawn = TRUE;
    drawn.nOwnerRectWidth = 100;
    drawn.nOwnerRectHeight = 40;
    out = ComputeBlockLayout(drawn);
    EXPECT_RECT(out.body, 0, 0, 120, 52);
    // The owner's rectangle united with the centred label.
    EXPECT_RECT(out.icon, 29, 19, 90, 32);
    EXPECT_RECT(out.paint, 10, 6, 110, 46);
}

}  // namespace
