#include <gtest/gtest.h>

#include "link_test_doubles.h"
#include "patch_view_fixture.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/patch_view.h"

namespace {

using apptest::AddTo;

void ExpectPoint(POINT actual, LONG x, LONG y) {
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
}

// A bare link through the given points.
std::unique_ptr<CLinkView> MakeLink(std::initializer_list<POINT> points) {
    auto pLink = std::make_unique<CLinkView>();
    for (const POINT& pt : points) {
        pLink->AddAnchor(pt);
    }
    pLink->GetRect();
    return pLink;
}

TEST(LinkView, HitTestsFindTheSegmentAndItsFootPoint) {
    auto pLink = MakeLink({{0, 0}, {100, 0}, {100, 100}});
    EXPECT_TRUE(pLink->HitTest(POINT{50, 1}));
    EXPECT_FALSE(pLink->HitTest(POINT{50, 10}));
    EXPECT_TRUE(pLink->HitTest(POINT{98, 60}));

    POINT foot{};
    int nIndex = -5;
    pLink->HitTestSegment(foot, POINT{101, 57}, nIndex);
    EXPECT_EQ(nIndex, 1);
    ExpectPoint(foot, 100, 57);
    pLink->HitTestSegment(foot, POINT{40, 40}, nIndex);
    EXPECT_EQ(nIndex, 0);
    ExpectPoint(foot, 0, 0);

    // Selected: the square of a point wins, naming the segment that ends there.
    pLink->SetSelected(TRUE, FALSE);
    pLink->HitTestSegment(foot, POINT{103, -3}, nIndex);
    EXPECT_EQ(nIndex, 0);
    ExpectPoint(foot, 100, 0);
    EXPECT_TRUE(pLink->HitTest(POINT{-4, 4}));
}

TEST(LinkView, MovingAnEndKeepsAnAxisAlignedEndSegmentAligned) {
    auto pLink = MakeLink({{0, 0}, {50, 0}, {50, 80}, {100, 80}});
    pLink->AdjustFirstSegment(SIZE{7, 10});
    ExpectPoint(pLink->GetAnchors()[0], 7, 10);
    ExpectPoint(pLink->GetAnchors()[1], 50, 10);  // still horizontal
    pLink->AdjustLastSegment(SIZE{5, -4});
    ExpectPoint(pLink->GetAnchors()[3], 105, 76);
    ExpectPoint(pLink->GetAnchors()[2], 50, 76);
    EXPECT_EQ(pLink->GetBoundingRect().bottom, 81);  // bounds rebuilt: 76 + 5

    auto pStraight = MakeLink({{0, 0}, {50, 0}});
    pStraight->AdjustFirstSegment(SIZE{0, 10});
    ExpectPoint(pStraight->GetAnchors()[0], 0, 10);
    ExpectPoint(pStraight->GetAnchors()[1], 50, 0);  // only inner points follow
}

class DataLinkTest : public apptest::PatchViewTest {
protected:
    void SetUp() override {
        m_pSource = AddTo(m_view, new CTestBlockView(&m_view));
        m_pSource->SetPins({RECT{94, 10, 100, 22}});
        m_pDestination = AddTo(m_view, new CTestBlockView(&m_view));
        m_pDestination->SetPins({RECT{200, 40, 206, 52}});
        m_pLink = AddTo(m_view, new CBlockLinkView(&m_view));
    }
    void TearDown() override { ztr::SetGridRule(CGridRule{}); }

    CPatchView m_view;
    CTestBlockView* m_pSource = nullptr;
    CTestBlockView* m_pDestination = nullptr;
    CBlockLinkView* m_pLink = nullptr;
};

TEST_F(DataLinkTest, EndsSitOnSnappedPinCentresAndAnInputEndOneUnitRight) {
    ztr::SetGridRule(CGridRule{TRUE, 4, 4});
    ExpectPoint(m_pLink->StartAtOutput(m_pSource, 0), 96, 16);  // centre (97, 16)
    ExpectPoint(m_pLink->ConnectTo(m_pDestination, 0, CBlockLinkView::kToInput), 201, 48);
    EXPECT_EQ(m_pLink->GetDestinationIndex(), 0);
    EXPECT_EQ(m_pSource->GetOutputLinks().size(), 1u);
    EXPECT_EQ(m_pDestination->GetInputLinks().size(), 1u);

    CBlockLinkView* pParamLink = AddTo(m_view, new CBlockLinkView(&m_view));
    m_pDestination->SetExported(7, TRUE);
    pParamLink->StartAtOutput(m_pSource, 0);
    ExpectPoint(pParamLink->ConnectTo(m_pDestination, 0, CBlockLinkView::kToParam), 200, 48);
    EXPECT_EQ(pParamLink->GetDestinationIndex(), 7);
    EXPECT_TRUE(pParamLink->EndsAtParam());

    // Detaching leaves both blocks' lists.
    pParamLink->Detach();
    m_pLink->Detach();
    EXPECT_TRUE(m_pSource->GetOutputLinks().empty());
    EXPECT_TRUE(m_pDestination->GetInputLinks().empty());
    EXPECT_EQ(m_pLink->GetAnchorCount(), 0);
    EXPECT_EQ(m_pLink->GetDestinationIndex(), -1);
}

TEST_F(DataLinkTest, MovingKeepsTheEndsOfUnselectedBlocks) {
    ztr::SetGridRule(CGridRule{FALSE, 6, 6});  // raw pin centres, so the moves are plain to follow
    m_pLink->StartAtOutput(m_pSource, 0);      // (97, 16)
    m_pLink->AddAnchor(POINT{150, 16});
    m_pLink->ConnectTo(m_pDestination, 0, CBlockLinkView::kToInput);  // (204, 46)
    m_pLink->MoveBy(SIZE{10, 20}, FALSE);
    ExpectPoint(m_pLink->GetAnchors()[0], 97, 16);
    ExpectPoint(m_pLink->GetAnchors()[1], 160, 36);
    ExpectPoint(m_pLink->GetAnchors()[2], 204, 46);

    m_pSource->SetSelected(TRUE, FALSE);
    m_pLink->MoveBy(SIZE{1, 1}, FALSE);
    ExpectPoint(m_pLink->GetAnchors()[0], 98, 17);
    ExpectPoint(m_pLink->GetAnchors()[2], 204, 46);

    m_pLink->MoveBy(SIZE{-1, -1}, TRUE);
    ExpectPoint(m_pLink->GetAnchors()[2], 203, 45);
    m_pLink->Detach();
}

TEST_F(DataLinkTest, BranchCopiesThePointsUpToTheSegmentAndEndsOnTheFoot) {
    m_pLink->StartAtOutput(m_pSource, 0);  // (97, 16)
    m_pLink->AddAnchor(POINT{150, 16});
    m_pLink->AddAnchor(POINT{150, 46});
    m_pLink->ConnectTo(m_pDestination, 0, CBlockLinkView::kToInput);
    CBlockLinkView* pBranch = AddTo(m_view, new CBlockLinkView(&m_view));
    ExpectPoint(pBranch->BranchFrom(m_pLink, POINT{151, 30}), 150, 30);
    EXPECT_EQ(pBranch->GetAnchorCount(), 3);
    ExpectPoint(pBranch->GetAnchors()[1], 150, 16);
    EXPECT_EQ(pBranch->GetSource(), m_pSource);
    EXPECT_EQ(pBranch->GetSourceOutput(), 0);
    m_pLink->Detach();
}

}  // namespace
