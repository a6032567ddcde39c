// Control identifiers: the sequence handed out, the wrap past identifiers still held,
// release, and the changers of a patch taking and giving back theirs.
#include <gtest/gtest.h>

#include "changer_test_support.h"
#include "zontara/app/editor/ctrl_id_server.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/slider_changer_view.h"

namespace {

using changertest::ChangerTest;

TEST(CtrlIDServer, HandsOutFrom1001AndWrapsBefore32767PastLiveIdentifiers) {
    CtrlIDServer server;
    CObjectView first;
    CObjectView second;
    EXPECT_EQ(server.NewID(&first), 1001u);
    EXPECT_EQ(server.NewID(&second), 1002u);
    EXPECT_EQ(server.Lookup(1001), &first);
    EXPECT_EQ(server.Lookup(1002), &second);
    EXPECT_EQ(server.Lookup(1000), nullptr);

    // 31766 identifiers in all reach 32766; the next is 1000, then 1001 again.
    CObjectView other;
    UINT nLast = 0;
    for (int i = 2; i < 31766; ++i) {
        nLast = server.NewID(&other);
        server.Release(nLast);
    }
    EXPECT_EQ(nLast, 32766u);
    EXPECT_EQ(server.NewID(&other), 1000u);
    // 1001 and 1002 still name their first owners: the newer control gets the next free one.
    CObjectView newer;
    EXPECT_EQ(server.NewID(&newer), 1003u);
    EXPECT_EQ(server.Lookup(1001), &first);
    EXPECT_EQ(server.Lookup(1002), &second);
    EXPECT_EQ(server.Lookup(1003), &newer);
}

TEST(CtrlIDServer, ReleaseAnswersWhetherTheIdentifierWasMapped) {
    CtrlIDServer server;
    CObjectView owner;
    const UINT nID = server.NewID(&owner);
    EXPECT_TRUE(server.Release(nID));
    EXPECT_FALSE(server.Release(nID));
    EXPECT_EQ(server.Lookup(nID), nullptr);
    EXPECT_EQ(server.GetCount(), 0u);
    // The counter does not go back.
    EXPECT_EQ(server.NewID(&owner), nID + 1);
}

TEST_F(ChangerTest, ControlsOfAPatchTakeAndReleaseIdentifiers) {
    CPatchView view;
    auto* pEdit = Place<CEditParamChangerView>(view, RECT{10, 10, 100, 40});
    auto* pSlider = Place<CSliderParamChangerView>(view, RECT{10, 60, 100, 100});
    auto* pLabel = new CLabelView(&view);
    view.AddObject(pLabel, FALSE);
    pLabel->SetRect(RECT{10, 120, 100, 140}, FALSE);
    EXPECT_EQ(pEdit->GetControlID(), 0u);

    view.AttachToWindow(nullptr);
    EXPECT_EQ(pEdit->GetControlID(), 1001u);
    EXPECT_EQ(pSlider->GetControlID(), 1002u);
    EXPECT_EQ(pLabel->GetControlID(), 1003u);
    const CtrlIDServer& server = view.GetCtrlIDServer();
    EXPECT_EQ(server.Lookup(1001), pEdit);
    EXPECT_EQ(server.Lookup(1002), pSlider);

    view.RemoveObject(pSlider, FALSE);
    EXPECT_EQ(server.Lookup(1002), nullptr);
    EXPECT_EQ(server.GetCount(), 2u);
    auto* pVertical = Place<CVSliderParamChangerView>(view, RECT{10, 60, 100, 100});
    pVertical->CreateControl(nullptr);
    EXPECT_EQ(pVertical->GetControlID(), 1004u);
}

}  // namespace
