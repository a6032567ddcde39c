#include "ztr_wnd_geometry.h"

#include <gtest/gtest.h>

namespace {

using namespace ztr::sdk::gui;

constexpr SIZE kSource = {320, 240};

struct SizingCase {
    const char* what;
    SIZE before;
    SIZE proposed;
    SIZE expected;
};

TEST(ZtrWndGeometryTest, SizingWithLockedAspectFollowsTheDraggedEdge) {
    const SizingCase cases[] = {
        {"side edge: the height follows", {320, 240}, {400, 240}, {400, 300}},
        {"top or bottom edge: the width follows", {320, 240}, {320, 300}, {400, 300}},
        {"corner, height further off: the height follows", {320, 240}, {400, 260}, {400, 300}},
        {"corner, width further off: the width follows", {320, 240}, {330, 400}, {533, 400}},
        {"ratio already kept", {320, 240}, {640, 480}, {640, 480}},
        {"below the smallest size", {320, 240}, {12, 9}, {20, 20}},
        {"collapsed to nothing", {320, 240}, {-5, 0}, {20, 20}},
    };
    for (const SizingCase& c : cases) {
        const SIZE got = AspectLockedClientSize(c.before, c.proposed, kSource);
        EXPECT_EQ(got.cx, c.expected.cx) << c.what;
        EXPECT_EQ(got.cy, c.expected.cy) << c.what;
    }
}

TEST(ZtrWndGeometryTest, ContentWithoutAreaLocksNothing) {
    const SIZE got = AspectLockedClientSize({320, 240}, {400, 240}, {0, 240});
    EXPECT_EQ(got.cx, 400);
    EXPECT_EQ(got.cy, 240);
}

TEST(ZtrWndGeometryTest, ZoomModesScaleTheContent) {
    const struct {
        int mode;
        SIZE client;
    } cases[] = {
        {1, {80, 60}}, {2, {160, 120}}, {3, {320, 240}}, {4, {640, 480}}, {5, {1280, 960}}};
    for (const auto& c : cases) {
        SIZE client = {};
        ASSERT_TRUE(ZoomedClientSize(c.mode, kSource, &client)) << c.mode;
        EXPECT_EQ(client.cx, c.client.cx) << c.mode;
        EXPECT_EQ(client.cy, c.client.cy) << c.mode;
    }
    SIZE untouched = {7, 7};
    for (const int mode : {0, 6, -1}) {
        EXPECT_FALSE(ZoomedClientSize(mode, kSource, &untouched)) << mode;
    }
    EXPECT_EQ(untouched.cx, 7);
}

TEST(ZtrWndGeometryTest, SavedPlacementMayLieSlightlyOffScreen) {
    const RECT screen = {0, 0, 1920, 1080};
    const struct {
        LONG left;
        LONG top;
        BOOL used;
    } cases[] = {
        {-30, 100, TRUE}, {-31, 100, FALSE}, {1950, 100, TRUE}, {1951, 100, FALSE},
        {100, -20, TRUE}, {100, -21, FALSE}, {100, 1100, TRUE}, {100, 1101, FALSE},
    };
    for (const auto& c : cases) {
        const RECT normal = {c.left, c.top, c.left + 200, c.top + 150};
        EXPECT_EQ(PlacementOnScreen(normal, screen), c.used) << c.left << "," << c.top;
    }
}

TEST(ZtrWndGeometryTest, RandomPositionStaysInTheRoomLeft) {
    const RECT screen = {0, 0, 800, 600};
    const POINT inside = RandomWindowPosition(1234, 1234, screen, {100, 100});
    EXPECT_EQ(inside.x, 1234 % 700);
    EXPECT_EQ(inside.y, 1234 % 500);
    // A window as large as the screen leaves no room: no division by zero, the corner.
    const POINT full = RandomWindowPosition(1234, 1234, screen, {800, 700});
    EXPECT_EQ(full.x, 0);
    EXPECT_EQ(full.y, 0);
}

}  // namespace
