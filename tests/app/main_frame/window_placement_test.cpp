#include <gtest/gtest.h>

#include "zontara/app/shell/window_placement.h"

TEST(WindowPlacementText, FormatsTheTenFieldsInOrder) {
    CWindowPlacement placement;
    placement.flags = 2;
    placement.showCmd = 3;
    placement.minX = -1;
    placement.minY = -2;
    placement.maxX = -8;
    placement.maxY = -9;
    placement.left = 10;
    placement.top = 20;
    placement.right = 650;
    placement.bottom = 500;
    EXPECT_EQ(placement.Format(), "2,3,-1,-2,-8,-9,10,20,650,500");
    EXPECT_EQ(CWindowPlacement::Parse(placement.Format()), placement);
}

TEST(WindowPlacementText, NeedsAllTenNumbers) {
    for (const char* text : {"", "1,1,-1,-1,-1,-1,0,0,100", "1,1,-1,-1,-1,-1,0,0,100,x", "garbage",
                             "1;1;-1;-1;-1;-1;0;0;100;100", "1,1,,-1,-1,-1,0,0,100,100"}) {
        EXPECT_FALSE(CWindowPlacement::Parse(text).has_value()) << text;
    }
}
