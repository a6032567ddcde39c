// Where a block's window goes when the main window, maximised, leaves no room beside it: over the
// canvas, never over the menus and tool bars, one docked at the canvas's side included.
#include <gtest/gtest.h>

#include <QtCore/QRect>

#include <string>
#include <vector>

#include "zontara/app/shell/new_window_placer.h"

namespace {

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

TEST(NewWindowPlacer, AWindowOverTheCanvasKeepsOffASideToolBar) {
    const QRect area(0, 0, 1600, 1000);
    const QRect canvas(208, 77, 1352, 795);
    const std::vector<QRect> bars = {QRect(0, 20, 1600, 22), QRect(0, 42, 1600, 35),
                                     QRect(1560, 77, 40, 901)};
    // A window already open covers most of the canvas; the new one stands right of it, inside
    // the room below the top tool bars but one pixel over the tool bar right of the canvas.
    const std::vector<QRect> taken = {QRect(208, 77, 1000, 795)};
    const QRect current(1209, 494, 352, 335);
    const QRect place =
        CNewWindowPlacer::PlaceBesideFrame(current, area, area, canvas, taken, bars);
    EXPECT_TRUE(area.contains(place)) << Text(place);
    EXPECT_EQ(place.size(), current.size());
    for (const QRect& bar : bars)
        EXPECT_FALSE(place.intersects(bar)) << Text(place) << " over " << Text(bar);
}

// A window larger than all the room below the top tool bars and left of the side one (a camera's
// 1280 x 720 picture, a wide table on a small screen) is shown smaller there, its shape kept, and
// lies over no tool bar.
TEST(NewWindowPlacer, AWindowTooLargeForTheRoomIsShownSmallerOffTheToolBars) {
    const QRect area(0, 0, 1280, 720);
    const QRect canvas(208, 77, 1032, 515);
    const std::vector<QRect> bars = {QRect(0, 20, 1280, 22), QRect(0, 42, 1280, 35),
                                     QRect(1240, 77, 40, 621)};
    for (const QSize size : {QSize(1290, 750), QSize(1290, 460)}) {
        const QRect current(QPoint(0, 0), size);
        const QRect place =
            CNewWindowPlacer::PlaceBesideFrame(current, area, area, canvas, {}, bars);
        SCOPED_TRACE(Text(current));
        EXPECT_TRUE(area.contains(place)) << Text(place);
        for (const QRect& bar : bars)
            EXPECT_FALSE(place.intersects(bar)) << Text(place) << " over " << Text(bar);
        EXPECT_LT(place.width(), size.width());
        EXPECT_NEAR(static_cast<double>(place.width()) / place.height(),
                    static_cast<double>(size.width()) / size.height(), 0.01);
    }
}

}  // namespace
