// The pages a patch prints on and where each page's part of the patch goes.
#include <gtest/gtest.h>

#include "zontara/app/editor/zontara_view.h"

namespace {

TEST(ZontaraViewPrintTest, PagesFollowTheTilesOfThePatch) {
    struct Case {
        SIZE extent;
        int across;
        int down;
        bool landscape;
    };
    const Case cases[] = {
        {{1024, 700}, 2, 1, true},  // an exact multiple gets one more page
        {{1000, 700}, 1, 1, true}, {{700, 1000}, 1, 2, false}, {{2048, 1536}, 3, 3, true},
        {{0, 0}, 1, 1, false},     {{700, 700}, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.extent.cx << " x " << c.extent.cy);
        const CZontaraView::CPrintPlan plan = CZontaraView::PlanPrinting(c.extent);
        EXPECT_EQ(plan.nAcross, c.across);
        EXPECT_EQ(plan.nDown, c.down);
        EXPECT_EQ(plan.GetPageCount(), c.across * c.down);
        EXPECT_EQ(plan.bLandscape, c.landscape);
    }
}

TEST(ZontaraViewPrintTest, EachPageShowsItsTileScaledToThePage) {
    struct Case {
        SIZE extent;
        int page;
        int pw;
        int ph;
        QRect source;
        QRect destination;
    };
    const Case cases[] = {
        // One page: centred, scaled by the width over 1024 on a wide page ...
        {{1000, 700}, 1, 2000, 1500, QRect(0, 0, 1000, 700), QRect(23, 66, 1953, 1367)},
        // ... and by the height over 768 on an upright one.
        {{1000, 700}, 1, 1500, 2000, QRect(0, 0, 1000, 700), QRect(-552, 89, 2604, 1822)},
        // Tiles both ways: full tiles keep 4 : 3, the last row and column take what remains.
        {{2000, 1000}, 1, 1024, 800, QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)},
        {{2000, 1000}, 4, 1024, 800, QRect(1024, 768, 976, 232), QRect(0, 0, 976, 232)},
        {{2000, 1000}, 2, 2048, 800, QRect(1024, 0, 976, 768), QRect(0, 0, 1952, 1536)},
        // One row or one column: the tile keeps its proportions.
        {{1024, 700}, 1, 2048, 800, QRect(0, 0, 1024, 700), QRect(0, 0, 2048, 1400)},
        {{1024, 700}, 2, 2048, 800, QRect(1024, 0, 0, 700), QRect(0, 0, 0, 0)},
        {{500, 1000}, 2, 1000, 800, QRect(0, 768, 500, 232), QRect(0, 0, 488, 226)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.extent.cx << " x " << c.extent.cy << " page "
                                          << c.page << " on " << c.pw << " x " << c.ph);
        QRect source;
        QRect destination;
        CZontaraView::GetPageLayout(CZontaraView::PlanPrinting(c.extent), c.page, c.pw, c.ph,
                                    source, destination);
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(destination, c.destination);
    }
}

}  // namespace
