// A changer linked to exported parameters of the sample blocks: the type and interval it derives,
// the parameters it may drive, its links following its pin, a patch file with the link, and
// removing a changer with its links.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "changer_test_support.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/slider_changer_view.h"
#include "zontara/core/system_params.h"

namespace {

using changertest::ChangerTest;

// The sample blocks declare two parameters each; the system ones follow.
constexpr int kActivationParam = 2 + kSystemParamActivation;
constexpr int kLabelParam = 2 + kSystemParamLabel;

TEST_F(ChangerTest, LinkGivesTypeAndInterval) {
    CPatchView view;
    CBlockView* pCounter = Insert(view, CLSID_SampleCounter, POINT{200, 100});
    CBlockView* pGain = Insert(view, CLSID_SampleGain, POINT{200, 200});
    auto* pSlider = Place<CSliderParamChangerView>(view, RECT{10, 10, 110, 50});
    Link(view, pSlider, pCounter, kCounterStep);
    EXPECT_EQ(pSlider->GetValueType(), ZTRP_INTEGER_CAST);
    EXPECT_EQ(pSlider->GetLow(), 1);
    EXPECT_EQ(pSlider->GetHigh(), 100);
    EXPECT_EQ(pSlider->GetDomainLow(), 1);
    EXPECT_EQ(pSlider->GetDomainHigh(), 100);
    EXPECT_EQ(pSlider->GetStep(), 1.0);

    // Without bounds: the domain is open and a new interval is 0..100.
    auto* pEdit = Place<CEditParamChangerView>(view, RECT{10, 80, 110, 100});
    CParamLinkView* pLink = Link(view, pEdit, pGain, kGainFactor);
    EXPECT_EQ(pEdit->GetValueType(), ZTRP_DOUBLE_CAST);
    EXPECT_EQ(pEdit->GetLow(), 0);
    EXPECT_EQ(pEdit->GetHigh(), 100);
    EXPECT_EQ(pEdit->GetDomainLow(), -DBL_MAX);
    EXPECT_EQ(pEdit->GetDomainHigh(), DBL_MAX);

    // Taking the link away leaves no type; the interval stays.
    view.RemoveObject(pLink, FALSE);
    EXPECT_TRUE(pEdit->GetLinks().empty());
    EXPECT_EQ(pEdit->GetValueType(), ZTRP_NO_CAST);
    EXPECT_EQ(pEdit->GetLow(), 0);
    EXPECT_EQ(pEdit->GetHigh(), 100);
}

TEST_F(ChangerTest, ExistingIntervalIsNarrowedOrRefused) {
    CPatchView view;
    CBlockView* pCounter = Insert(view, CLSID_SampleCounter, POINT{200, 100});
    const int nStep = pCounter->SetExported(kCounterStep, TRUE);

    auto* pNarrowed = Place<CSliderParamChangerView>(view, RECT{10, 10, 110, 50});
    pNarrowed->SetRange(-20, 50, 0.5);
    Link(view, pNarrowed, pCounter, kCounterStep);
    EXPECT_EQ(pNarrowed->GetLow(), 1);
    EXPECT_EQ(pNarrowed->GetHigh(), 50);
    EXPECT_EQ(pNarrowed->GetStep(), 0.5);

    auto* pFar = Place<CSliderParamChangerView>(view, RECT{10, 60, 110, 100});
    pFar->SetRange(200, 300, 1);
    CParamLinkView link(&view);
    link.StartAtChanger(pFar);
    EXPECT_FALSE(link.CanConnect(pCounter, nStep));
}

TEST_F(ChangerTest, KindsChooseTheParametersTheyDrive) {
    CPatchView view;
    CBlockView* pCounter = Insert(view, CLSID_SampleCounter, POINT{200, 100});
    CBlockView* pGain = Insert(view, CLSID_SampleGain, POINT{200, 200});
    const int nLabel = pCounter->SetExported(kLabelParam, TRUE);
    const int nCommand = pCounter->SetExported(kActivationParam, TRUE);
    const int nFactor = pGain->SetExported(kGainFactor, TRUE);

    struct Case {
        const char* name;
        CParamChangerView* pChanger;
        CBlockView* pBlock;
        int nPosition;
        BOOL bExpected;
    };
    auto* pSlider = Place<CSliderParamChangerView>(view, RECT{10, 10, 110, 50});
    auto* pVertical = Place<CVSliderParamChangerView>(view, RECT{10, 60, 60, 160});
    auto* pEdit = Place<CEditParamChangerView>(view, RECT{10, 170, 110, 190});
    auto* pIntegerEdit = Place<CEditParamChangerView>(view, RECT{10, 200, 110, 220});
    Link(view, pIntegerEdit, pCounter, kCounterStep);
    const Case cases[] = {
        {"slider, string", pSlider, pCounter, nLabel, FALSE},
        {"vertical slider, string", pVertical, pCounter, nLabel, FALSE},
        {"slider, command", pSlider, pCounter, nCommand, TRUE},
        {"slider, double", pSlider, pGain, nFactor, TRUE},
        {"edit, string", pEdit, pCounter, nLabel, TRUE},
        {"integer edit, double", pIntegerEdit, pGain, nFactor, FALSE},
        {"integer edit, command", pIntegerEdit, pCounter, nCommand, TRUE},
        {"not exported", pSlider, pGain, 7, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CParamLinkView link(&view);
        link.StartAtChanger(c.pChanger);
        EXPECT_EQ(link.CanConnect(c.pBlock, c.nPosition), c.bExpected);
    }
}

TEST_F(ChangerTest, LinksFollowThePin) {
    CPatchView view;
    CBlockView* pCounter = Insert(view, CLSID_SampleCounter, POINT{300, 100});
    auto* pSlider = Place<CSliderParamChangerView>(view, RECT{10, 10, 110, 50});
    CParamLinkView* pLink = Link(view, pSlider, pCounter, kCounterStep);
    // The pin is 18..30 across in the strip 45..50: its centre (24, 47), on the 6 x 6 grid.
    EXPECT_EQ(pLink->GetAnchors().at(0).x, 24);
    EXPECT_EQ(pLink->GetAnchors().at(0).y, 48);

    // From there the link's end follows the pin by the pin's own displacement.
    pSlider->MoveBy(SIZE{5, 7}, FALSE);
    EXPECT_EQ(pLink->GetAnchors().at(0).x, 29);
    EXPECT_EQ(pLink->GetAnchors().at(0).y, 55);
    EXPECT_EQ(pSlider->GetControlRect().top, 17);

    // Kept links stay where they are (the selection moves them itself).
    pSlider->MoveBy(SIZE{1, 1}, TRUE);
    EXPECT_EQ(pLink->GetAnchors().at(0).x, 29);

    // A taller rectangle moves the pin down by the difference.
    const RECT rc = pSlider->GetBoundingRect();
    pSlider->SetRect(RECT{rc.left, rc.top, rc.right, rc.bottom + 20}, FALSE);
    EXPECT_EQ(pLink->GetAnchors().at(0).y, 75);
}

TEST_F(ChangerTest, PatchFileKeepsTheLink) {
    const std::string strPath = (std::filesystem::path(::testing::TempDir()) /
                                 ("changer_link_" + std::to_string(::getpid()) + ".ztr"))
                                    .string();
    std::vector<BYTE> stored;
    {
        CPatchView view;
        CBlockView* pCounter = Insert(view, CLSID_SampleCounter, POINT{200, 100});
        auto* pEdit = Place<CEditParamChangerView>(view, RECT{10, 10, 110, 30});
        Link(view, pEdit, pCounter, kCounterStep);
        pEdit->SetRange(2, 50, 4);
        std::string error;
        ASSERT_TRUE(ztr::SavePatchFile(strPath, view, &error)) << error;
        stored = Store(view);
    }
    std::string error;
    std::unique_ptr<CPatchView> pView = ztr::LoadPatchFile(strPath, &error);
    ASSERT_NE(pView, nullptr) << error;
    std::filesystem::remove(strPath);
    CEditParamChangerView* pEdit = nullptr;
    CParamLinkView* pLink = nullptr;
    CBlockView* pCounter = nullptr;
    for (CObjectView* pObject : pView->GetObjects()) {
        if (auto* p = dynamic_cast<CEditParamChangerView*>(pObject))
            pEdit = p;
        if (auto* p = dynamic_cast<CParamLinkView*>(pObject))
            pLink = p;
        if (auto* p = dynamic_cast<CBlockView*>(pObject))
            pCounter = p;
    }
    ASSERT_NE(pEdit, nullptr);
    ASSERT_NE(pLink, nullptr);
    ASSERT_NE(pCounter, nullptr);
    EXPECT_FALSE(pLink->IsBroken());
    EXPECT_EQ(pLink->GetChanger(), pEdit);
    EXPECT_EQ(pLink->GetDestination(), pCounter);
    EXPECT_EQ(pLink->GetDestinationIndex(), kCounterStep);
    ASSERT_EQ(pEdit->GetLinks().size(), 1u);
    EXPECT_EQ(pEdit->GetLinks()[0], pLink);
    EXPECT_EQ(pEdit->GetValueType(), ZTRP_INTEGER_CAST);
    EXPECT_EQ(pEdit->GetLow(), 2);
    EXPECT_EQ(pEdit->GetHigh(), 50);
    EXPECT_EQ(pEdit->GetStep(), 4);
    EXPECT_EQ(Store(*pView), stored);

    EXPECT_FALSE(pView->AttachToWindow(nullptr));
    EXPECT_EQ(pEdit->GetControlID(), 1001u);
    EXPECT_TRUE(pEdit->HasSpin());
    EXPECT_EQ(pEdit->GetSpinStep(), 4);
}

TEST_F(ChangerTest, TruncatedPatchWithLinkedChangersIsRefused) {
    CPatchView view;
    CBlockView* pCounter = Insert(view, CLSID_SampleCounter, POINT{200, 100});
    Link(view, Place<CEditParamChangerView>(view, RECT{10, 10, 110, 30}), pCounter, kCounterStep);
    Link(view, Place<CVSliderParamChangerView>(view, RECT{10, 40, 60, 140}), pCounter,
         kCounterStep);
    const std::vector<BYTE> bytes = Store(view);
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        std::string error;
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        EXPECT_EQ(Load(cut, &error), nullptr);
    }
    std::string error;
    std::unique_ptr<CPatchView> pLoaded = Load(bytes, &error);
    ASSERT_NE(pLoaded, nullptr) << error;
    EXPECT_EQ(Store(*pLoaded), bytes);
}

TEST_F(ChangerTest, RemovingAChangerTakesItsLinks) {
    CPatchView view;
    CBlockView* pCounter = Insert(view, CLSID_SampleCounter, POINT{200, 100});
    CBlockView* pOther = Insert(view, CLSID_SampleCounter, POINT{200, 200});
    auto* pEdit = Place<CEditParamChangerView>(view, RECT{10, 10, 110, 30});
    Link(view, pEdit, pCounter, kCounterStep);
    CParamLinkView* pSecond = Link(view, pEdit, pOther, kCounterStep);
    view.ClearSelection();
    view.SelectObject(pSecond, TRUE, FALSE);
    view.AttachToWindow(nullptr);
    ASSERT_EQ(view.GetObjects().size(), 5u);

    view.RemoveObject(pEdit, FALSE);
    EXPECT_EQ(view.GetObjects().size(), 2u);
    EXPECT_TRUE(view.GetSelection().empty());
    EXPECT_TRUE(pCounter->GetInputLinks().empty());
    EXPECT_TRUE(pOther->GetInputLinks().empty());
    EXPECT_EQ(view.GetCtrlIDServer().GetCount(), 0u);
}

}  // namespace
