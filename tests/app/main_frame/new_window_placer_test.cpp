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

}  // namespace
