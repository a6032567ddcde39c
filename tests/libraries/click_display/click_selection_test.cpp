// The selection a user makes on a click display, free of any window: client points to image
// pixels, the point clamped while dragging, rectangles normalised, clipped and moved.
#include <gtest/gtest.h>

#include "media/click_view/click_geometry.h"
#include "media/click_view/click_selection.h"

namespace {

using ztr::clickview::ClickFeedback;
using ztr::clickview::ClickSelection;
using ztr::clickview::ClickType;
using ztr::clickview::Selection;
using ztr::clickview::operator==;

// A 640 x 480 image shown in a 320 x 240 client area.
void Show(ClickSelection& selection, ClickType type, SIZE image = {640, 480},
          SIZE client = {320, 240}) {
    selection.SetClickType(type);
    selection.SetGeometry(image, client);
}

Selection Taken(ClickSelection& selection, bool expectNew = true) {
    Selection taken{};
    EXPECT_EQ(selection.TakeNew(&taken), expectNew);
    return taken;
}

void Drag(ClickSelection& selection, POINT from, POINT to) {
    selection.Move(from);
    selection.Press(from);
    selection.Move({(from.x + to.x) / 2, (from.y + to.y) / 2});
    selection.Move(to);
    selection.Release(to);
}

TEST(ClickSelection, MapsClientPointsToImagePixelsTruncating) {
    struct Case {
        SIZE image, client;
        POINT at, expected;
    };
    const Case cases[] = {
        {{640, 480}, {320, 240}, {100, 50}, {200, 100}},
        {{640, 480}, {640, 480}, {639, 479}, {639, 479}},
        {{100, 100}, {300, 300}, {200, 299}, {66, 99}},  // 66.6 and 99.6 truncated
        {{100, 100}, {0, 0}, {5, 5}, {0, 0}},            // no client area yet
    };
    for (const Case& c : cases) {
        ClickSelection selection;
        Show(selection, ClickType::Point, c.image, c.client);
        selection.Press(c.at);
        const Selection taken = Taken(selection);
        EXPECT_EQ(taken[0], c.expected.x) << c.at.x << "," << c.at.y;
        EXPECT_EQ(taken[1], c.expected.y) << c.at.x << "," << c.at.y;
    }
}

TEST(ClickSelection, PointDraggedOutsideIsPinnedToTheLastColumnAndRow) {
    struct Case {
        POINT to, expected;
    };
    const Case cases[] = {
        {{500, 100}, {638, 200}},  // client column 319
        {{-40, -3}, {0, 0}},
        {{10, 900}, {20, 478}},  // client row 239
    };
    for (const Case& c : cases) {
        ClickSelection selection;
        Show(selection, ClickType::Point);
        selection.Press({50, 50});
        const ClickFeedback feedback = selection.Move(c.to);
        EXPECT_TRUE(feedback.changed);
        const Selection taken = Taken(selection);
        EXPECT_EQ(taken[0], c.expected.x);
        EXPECT_EQ(taken[1], c.expected.y);
    }
    // Without the button held a move picks nothing.
    ClickSelection idle;
    Show(idle, ClickType::Point);
    idle.Move({10, 10});
    Taken(idle, false);
}

TEST(ClickSelection, RectanglesAreNormalisedAndClippedToTheClientArea) {
    struct Case {
        const char* what;
        POINT from, to;
        Selection expected;
    };
    const Case cases[] = {
        {"top left to bottom right", {10, 20}, {110, 70}, {20, 40, 220, 140}},
        {"bottom right to top left", {110, 70}, {10, 20}, {20, 40, 220, 140}},
        {"partly outside", {300, 200}, {400, 300}, {600, 400, 640, 480}},
        {"partly outside to the left", {-50, 10}, {30, 20}, {0, 20, 60, 40}},
        {"entirely outside", {330, 10}, {400, 60}, {0, 0, 0, 0}},
        {"a click without a drag", {40, 40}, {40, 40}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ClickSelection selection;
        Show(selection, ClickType::Rectangle);
        Drag(selection, c.from, c.to);
        EXPECT_EQ(Taken(selection), c.expected) << c.what;
    }
}

TEST(ClickSelection, APressWellInsideTheStoredRectangleMovesIt) {
    ClickSelection selection;
    Show(selection, ClickType::Rectangle, {640, 480}, {640, 480});
    selection.Restore({100, 100, 200, 200});
    struct Case {
        const char* what;
        POINT press;
        bool moves;
        ClickFeedback::Cursor cursor;
    };
    const Case cases[] = {
        {"centre", {150, 150}, true, ClickFeedback::Cursor::SizeAll},
        {"4 pixels inside the border", {104, 104}, true, ClickFeedback::Cursor::SizeAll},
        {"3 pixels inside the border", {103, 150}, false, ClickFeedback::Cursor::Arrow},
        {"outside", {50, 50}, false, ClickFeedback::Cursor::Arrow},
    };
    for (const Case& c : cases) {
        selection.Restore({100, 100, 200, 200});
        EXPECT_EQ(selection.Move(c.press).cursor, c.cursor) << c.what;
        EXPECT_EQ(selection.MoveMode(), c.moves) << c.what;
        selection.Press(c.press);
        selection.Move({c.press.x + 30, c.press.y + 10});
        selection.Release({c.press.x + 30, c.press.y + 10});
        const Selection expected =
            c.moves ? Selection{130, 110, 230, 210}
                    : Selection{c.press.x, c.press.y, c.press.x + 30, c.press.y + 10};
        EXPECT_EQ(Taken(selection), expected) << c.what;
    }
}

TEST(ClickSelection, TheBandFollowsTheDragAndOnlyTheLastSelectionIsTaken) {
    ClickSelection selection;
    Show(selection, ClickType::Rectangle);
    EXPECT_FALSE(selection.BandInClient());
    selection.Press({10, 10});
    EXPECT_FALSE(selection.BandInClient()) << "nothing dragged yet";
    selection.Move({50, 40});
    ASSERT_TRUE(selection.BandInClient());
    EXPECT_TRUE(*selection.BandInClient() == ztr::clickview::MakeRect(10, 10, 50, 40));
    selection.Release({50, 40});
    EXPECT_FALSE(selection.BandInClient());
    Drag(selection, {0, 0}, {20, 20});
    EXPECT_EQ(Taken(selection), (Selection{0, 0, 40, 40}));
    Taken(selection, false);
    // A release without a press of this window changes nothing.
    EXPECT_FALSE(selection.Release({100, 100}).changed);
    Taken(selection, false);
}

}  // namespace
