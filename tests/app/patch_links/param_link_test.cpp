#include <gtest/gtest.h>

#include "link_test_doubles.h"
#include "patch_view_fixture.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/app/editor/patch_view.h"

namespace {

using apptest::AddTo;

class ParamLinkTest : public apptest::PatchViewTest {
protected:
    void SetUp() override {
        m_pChanger = AddTo(m_view, new CTestChanger(&m_view));
        m_pChanger->SetPin(RECT{10, 10, 16, 16});
        for (CTestBlockView*& pBlock : m_blocks) {
            pBlock = AddTo(m_view, new CTestBlockView(&m_view));
            pBlock->SetPins({RECT{100, 0, 112, 5}, RECT{120, 0, 132, 5}});
            pBlock->SetExported(1, TRUE);
            pBlock->SetExported(3, TRUE);
        }
    }

    CParamLinkView* Link(CTestBlockView* pBlock, int nPosition) {
        CParamLinkView* pLink = AddTo(m_view, new CParamLinkView(&m_view));
        pLink->StartAtChanger(m_pChanger);
        pLink->ConnectTo(pBlock, nPosition);
        return pLink;
    }

    CPatchView m_view;
    CTestChanger* m_pChanger = nullptr;
    CTestBlockView* m_blocks[2] = {};
};

TEST_F(ParamLinkTest, ConnectingJoinsTheChangerAndTheBlockAndEndsOnTheParameterPin) {
    CParamLinkView* pLink = Link(m_blocks[0], 1);
    EXPECT_EQ(pLink->GetDestinationIndex(), 3);
    ASSERT_EQ(pLink->GetAnchorCount(), 2);
    // The pin centres (13, y) and (126, 2) on the default 6 x 6 grid; a parameter end is not moved
    // right.
    EXPECT_EQ(pLink->GetAnchors()[0].x, 12);   // the changer's pin
    EXPECT_EQ(pLink->GetAnchors()[1].x, 126);  // the second exported pin
    EXPECT_EQ(pLink->GetAnchors()[1].y, 0);
    EXPECT_EQ(m_pChanger->m_links.size(), 1u);
    EXPECT_EQ(m_pChanger->m_nUpdates, 1);
    EXPECT_EQ(m_blocks[0]->GetInputLinks().size(), 1u);
    EXPECT_FALSE(pLink->IsCompatible());  // a block without an instance has no parameters
    EXPECT_EQ(pLink->GetDescription(POINT{}), "Link; From(ParamChanger); To(, Param #3());");
}

TEST_F(ParamLinkTest, ASecondLinkToTheSameParameterOfTheSameBlockIsRefused) {
    Link(m_blocks[0], 0);
    CParamLinkView probe;
    probe.StartAtChanger(m_pChanger);
    EXPECT_FALSE(probe.CanConnect(m_blocks[0], 0));
    EXPECT_TRUE(probe.CanConnect(m_blocks[0], 1));
    EXPECT_TRUE(probe.CanConnect(m_blocks[1], 0));
    m_pChanger->m_nRefused = 1;
    EXPECT_FALSE(probe.CanConnect(m_blocks[1], 0));
}

TEST_F(ParamLinkTest, TheLatestLinkIsTheMainLinkUntilItIsRemoved) {
    CParamLinkView* pFirst = Link(m_blocks[0], 0);
    CParamLinkView* pSecond = Link(m_blocks[1], 0);
    EXPECT_FALSE(pFirst->IsMainLink());
    EXPECT_TRUE(pSecond->IsMainLink());
    pSecond->Detach();
    EXPECT_TRUE(pFirst->IsMainLink());
    EXPECT_EQ(m_pChanger->m_nUpdates, 3);  // two connections, one removal
    EXPECT_TRUE(m_blocks[1]->GetInputLinks().empty());
    EXPECT_EQ(pSecond->GetChanger(), nullptr);
}

TEST_F(ParamLinkTest, RemovingABrokenLinkLeavesTheChangersTypeAlone) {
    CParamLinkView* pLink = Link(m_blocks[0], 0);
    pLink->SetBroken(TRUE);
    pLink->Detach();
    EXPECT_EQ(m_pChanger->m_nUpdates, 1);
    EXPECT_TRUE(m_pChanger->m_links.empty());
}

TEST_F(ParamLinkTest, ALinkWhoseParameterLeftTheExportListIsIncompatible) {
    m_blocks[0]->GiveEmptyInstance();  // only the four system parameters
    CParamLinkView* pLink = Link(m_blocks[0], 0);
    EXPECT_TRUE(pLink->IsCompatible());
    m_pChanger->m_nRefused = 1;
    EXPECT_FALSE(pLink->IsCompatible());
    m_pChanger->m_nRefused = -100;
    m_blocks[0]->SetExported(1, FALSE);
    EXPECT_FALSE(pLink->IsCompatible());
    // Design mode is not the link's to change.
    pLink->SetDesignMode(FALSE, FALSE);
    EXPECT_TRUE(pLink->IsDesignMode());
}

}  // namespace
