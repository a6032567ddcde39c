// Geometry of the patch object base: anchors placed by SetRect, hit tests, moving, detaching.
#include <gtest/gtest.h>

#include <vector>

#include "zontara/app/editor/object_view.h"

namespace {

// Gives the tests access to the handle rectangles that derived classes fill.
class CTestObject : public CObjectView {
public:
    void AddHandle(const RECT& rc) {
        m_handles.push_back(rc);
        ++m_nHandles;
    }
};

bool SamePoint(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

struct AnchorCase {
    RECT rect;
    std::vector<POINT> anchors;
};

TEST(ObjectViewGeometry, SetRectPlacesEightAnchorsClockwiseWithTruncatedMiddles) {
    const AnchorCase cases[] = {
        {{10, 20, 101, 51},
         {{10, 20}, {55, 20}, {101, 20}, {101, 35}, {101, 51}, {55, 51}, {10, 51}, {10, 35}}},
        // Odd negative sums truncate towards zero, so towards the origin.
        {{-11, -21, 0, 0},
         {{-11, -21}, {-5, -21}, {0, -21}, {0, -10}, {0, 0}, {-5, 0}, {-11, 0}, {-11, -10}}},
        // Extreme coordinates do not overflow the middle.
        {{0x7FFFFFF0, 0, 0x7FFFFFFF, 2},
         {{0x7FFFFFF0, 0},
          {0x7FFFFFF7, 0},
          {0x7FFFFFFF, 0},
          {0x7FFFFFFF, 1},
          {0x7FFFFFFF, 2},
          {0x7FFFFFF7, 2},
          {0x7FFFFFF0, 2},
          {0x7FFFFFF0, 1}}},
    };
    for (const AnchorCase& c : cases) {
        CTestObject object;
        // Fewer anchors than 8 before: exactly 8 after.
        object.AddAnchor({1, 1});
        object.AddAnchor({2, 2});
        object.SetRect(c.rect, FALSE);
        ASSERT_EQ(object.GetAnchorCount(), 8);
        ASSERT_EQ(object.GetAnchors().size(), 8u);
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_TRUE(SamePoint(object.GetAnchors()[i], c.anchors[i]))
                << "anchor " << i << " of rect left " << c.rect.left;
        }
    }
}

TEST(ObjectViewGeometry, SelectedObjectIsHitFourUnitsOutsideEachAnchorOnly) {
    CTestObject object;
    object.SetRect({100, 200, 160, 240}, FALSE);
    // Outward directions of the anchors, clockwise from the top-left.
    const POINT outward[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    for (int selected = 0; selected < 2; ++selected) {
        object.SetSelected(selected, FALSE);
        for (size_t i = 0; i < 8; ++i) {
            const POINT a = object.GetAnchors()[i];
            const POINT at4{a.x + 4 * outward[i].x, a.y + 4 * outward[i].y};
            const POINT at5{a.x + 5 * outward[i].x, a.y + 5 * outward[i].y};
            EXPECT_EQ(object.HitTest(at4), selected) << "anchor " << i;
            EXPECT_FALSE(object.HitTest(at5)) << "anchor " << i;
            int index = -1;
            EXPECT_EQ(object.HitTestAnchor(at4, index), selected);
            if (selected) {
                EXPECT_EQ(index, static_cast<int>(i));
            }
        }
    }
}

TEST(ObjectViewGeometry, RectangleHitExcludesRightAndBottomEdges) {
    CTestObject object;
    object.SetRect({0, 0, 10, 10}, FALSE);
    EXPECT_TRUE(object.HitTest({0, 0}));
    EXPECT_TRUE(object.HitTest({9, 9}));
    EXPECT_FALSE(object.HitTest({10, 5}));
    EXPECT_FALSE(object.HitTest({5, 10}));
    EXPECT_FALSE(object.HitTest({-1, 5}));
}

TEST(ObjectViewGeometry, HandleHitTestFindsTheFirstContainingHandle) {
    CTestObject object;
    object.AddHandle({0, 0, 4, 4});
    object.AddHandle({2, 2, 8, 8});
    int index = -1;
    EXPECT_TRUE(object.HitTestHandle({3, 3}, index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(object.HitTestHandle({4, 4}, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(object.HitTestHandle({8, 8}, index));
}

TEST(ObjectViewGeometry, MoveByShiftsRectangleAnchorsAndHandlesAndMoveToPlacesTopLeft) {
    CTestObject object;
    object.SetRect({10, 10, 30, 20}, FALSE);
    object.AddHandle({12, 12, 14, 14});
    object.MoveBy({5, -3}, FALSE);
    const RECT& rc = object.GetBoundingRect();
    EXPECT_EQ(rc.left, 15);
    EXPECT_EQ(rc.top, 7);
    EXPECT_EQ(rc.right, 35);
    EXPECT_EQ(rc.bottom, 17);
    EXPECT_TRUE(SamePoint(object.GetAnchors()[4], {35, 17}));
    EXPECT_EQ(object.GetHandles()[0].left, 17);
    EXPECT_EQ(object.GetHandles()[0].top, 9);

    object.MoveTo({-100, 50});
    EXPECT_EQ(object.GetBoundingRect().left, -100);
    EXPECT_EQ(object.GetBoundingRect().top, 50);
    EXPECT_EQ(object.GetBoundingRect().right, -80);
    EXPECT_TRUE(SamePoint(object.GetAnchors()[0], {-100, 50}));
    EXPECT_EQ(object.GetHandles()[0].left, -98);
}

TEST(ObjectViewGeometry, AnchorsInsertAndRemoveKeepTheCount) {
    CTestObject object;
    object.AddAnchor({1, 1});
    object.AddAnchor({3, 3});
    object.InsertAnchor(1, {2, 2});
    object.InsertAnchor(3, {4, 4});
    ASSERT_EQ(object.GetAnchorCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(SamePoint(object.GetAnchors()[i], {i + 1, i + 1}));
    }
    object.RemoveAnchor(0);
    EXPECT_EQ(object.GetAnchorCount(), 3);
    EXPECT_TRUE(SamePoint(object.GetAnchors()[0], {2, 2}));
}

TEST(ObjectViewGeometry, DetachRestoresTheConstructedFlagsAndKeepsArrays) {
    CTestObject object;
    object.SetRect({1, 2, 3, 4}, FALSE);
    object.AddHandle({0, 0, 1, 1});
    object.SetSelected(TRUE, FALSE);
    object.SetDesignMode(FALSE, FALSE);
    object.Detach();
    EXPECT_EQ(object.GetBoundingRect().right, 0);
    EXPECT_EQ(object.GetAnchorCount(), 0);
    EXPECT_EQ(object.GetHandleCount(), 0);
    EXPECT_FALSE(object.IsSelected());
    EXPECT_TRUE(object.IsDesignMode());
    EXPECT_EQ(object.GetAnchors().size(), 8u);
    // Nothing is hit through stale anchors any more.
    object.SetSelected(TRUE, FALSE);
    int index = -1;
    EXPECT_FALSE(object.HitTestAnchor({1, 2}, index));
    EXPECT_FALSE(object.HitTestHandle({0, 0}, index));
}

TEST(ObjectViewGeometry, BaseTextsAndDefaults) {
    CTestObject object;
    EXPECT_EQ(object.GetDescription({0, 0}), "No info");
    EXPECT_FALSE(object.ShowContextMenu({0, 0}));
    EXPECT_EQ(object.CreateEditRecord(), nullptr);
    EXPECT_TRUE(object.IsDesignMode());
    EXPECT_FALSE(object.IsBroken());
    // Without a window the units stay logical.
    RECT rc{1, 2, 3, 4};
    object.LPtoDPRect(rc);
    EXPECT_EQ(rc.left, 1);
}

}  // namespace
