// The command changer's events: the registrations with its patch as the mode changes, firing into
// a block's command parameter (each firing toggles the sample counter's activation), the mouse
// flags, the size of the event box, and the description.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "changer_kinds_support.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/changer_text_metrics.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/editor/command_changer_view_events.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/system_params.h"

namespace changertest {
namespace {

class CommandEventsTest : public ChangerTest {
protected:
    CommandEventsTest() {
        pCounter = AddBlock(view, CLSID_SampleCounter, POINT{300, 100});
        nActivation = pCounter->GetInfo().iNumParams + kSystemParamActivation;
        pChanger = apptest::AddTo(view, new CCommandParamChangerView(&view));
        pChanger->SetRect(RECT{10, 10, 110, 50}, FALSE);
        pChanger->CreateControl(nullptr);
    }
    CCommandEvents& Events() { return view.GetCommandEvents(); }
    BOOL Activated() const { return pCounter->GetBlockInstance()->IsActivated(); }
    // How many times the changer fired since the last call (each firing toggles the activation).
    int TogglesSince(BOOL& before) {
        const BOOL now = Activated();
        const int toggled = now != before ? 1 : 0;
        before = now;
        return toggled;
    }

    CPatchView view;
    CBlockView* pCounter = nullptr;
    int nActivation = 0;
    CCommandParamChangerView* pChanger = nullptr;
};

TEST_F(CommandEventsTest, EachModeRegistersInItsListAndShowsItsText) {
    EXPECT_NE(pChanger->GetControlID(), 0u);
    EXPECT_TRUE(pChanger->HasButton());
    struct Case {
        int mode;
        CCommandEvents::List list;
        const char* text;
    };
    const Case cases[] = {
        {kEventPatchLock, CCommandEvents::kLockList, "Lock"},
        {kEventPatchUnlock, CCommandEvents::kUnlockList, "UnLock"},
        {kEventPatchStart, CCommandEvents::kStartList, "Start"},
        {kEventPatchStop, CCommandEvents::kStopList, "Stop"},
        {kEventTimer, CCommandEvents::kTimerList, "250 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pChanger->SetEventMode(c.mode, 250, 112);
        EXPECT_FALSE(pChanger->HasButton());
        EXPECT_EQ(pChanger->GetDisplayText(), c.text);
        for (int list = 0; list < CCommandEvents::kListCount; ++list) {
            const std::vector<CCommandParamChangerView*> expected =
                list == c.list ? std::vector<CCommandParamChangerView*>{pChanger}
                               : std::vector<CCommandParamChangerView*>{};
            EXPECT_EQ(Events().GetList(static_cast<CCommandEvents::List>(list)), expected);
        }
    }
}

TEST_F(CommandEventsTest, ALoadedChangerRegistersWhenItsControlIsCreated) {
    auto* pLoaded = apptest::AddTo(view, new CCommandParamChangerView(&view));
    pLoaded->SetKeyName("A");
    pLoaded->SetEventMode(kEventKeyPress, 0, 65);
    std::unique_ptr<CPatchView> pCopy = LoadPatch(Store(view));
    auto* pChangerCopy = dynamic_cast<CCommandParamChangerView*>(pCopy->GetObjects().back());
    ASSERT_NE(pChangerCopy, nullptr);
    EXPECT_EQ(pCopy->GetCommandEvents().LookupKey(65), nullptr);
    pCopy->AttachToWindow(nullptr);
    EXPECT_EQ(pCopy->GetCommandEvents().LookupKey(65), pChangerCopy);
    EXPECT_EQ(pChangerCopy->GetEventText(), "Key('A')");
    EXPECT_NE(pChangerCopy->GetControlID(), 0u);
}

TEST_F(CommandEventsTest, TimerToKeyToMouseMovesTheRegistration) {
    pChanger->SetEventMode(kEventTimer, 500, 112);
    ASSERT_EQ(Events().GetList(CCommandEvents::kTimerList).size(), 1u);
    pChanger->SetEventMode(kEventKeyPress, 500, 112);
    EXPECT_TRUE(Events().GetList(CCommandEvents::kTimerList).empty());
    EXPECT_EQ(pChanger->GetEventText(), "Key('F1')");
    EXPECT_EQ(Events().LookupKey(112), pChanger);
    EXPECT_EQ(pChanger->GetPeriod(), 500);

    pChanger->SetEventMode(kEventMouseClick, 0, 0);
    EXPECT_EQ(Events().LookupKey(112), nullptr);
    EXPECT_TRUE(pChanger->HasButton());
    EXPECT_EQ(pChanger->GetDisplayText(), "");
}

TEST_F(CommandEventsTest, AKeyTakenByAnotherChangerStaysWithItWhenTheFirstLeaves) {
    auto* pOther = apptest::AddTo(view, new CCommandParamChangerView(&view));
    pOther->CreateControl(nullptr);
    pChanger->SetEventMode(kEventKeyPress, 0, 113);
    pOther->SetEventMode(kEventKeyPress, 0, 113);
    EXPECT_EQ(Events().LookupKey(113), pOther);
    // The first changer leaves the key mode: the entry is the other's now and stays.
    pChanger->SetEventMode(kEventPatchLock, 0, 0);
    EXPECT_EQ(Events().LookupKey(113), pOther);
}

TEST_F(CommandEventsTest, FiringSendsToTheLinkedCommandParameter) {
    Link(view, pChanger, pCounter, nActivation);
    BOOL before = Activated();

    pChanger->SetEventMode(kEventKeyPress, 0, 112);
    EXPECT_TRUE(Events().FireKey(112));
    EXPECT_EQ(TogglesSince(before), 1);
    EXPECT_FALSE(Events().FireKey(113));
    EXPECT_EQ(TogglesSince(before), 0);

    // Back to the mouse: the key fires nothing any more.
    pChanger->SetEventMode(kEventMouseClick, 0, 0);
    EXPECT_FALSE(Events().FireKey(112));
    EXPECT_EQ(TogglesSince(before), 0);

    // A start changer fires with the start list, not with the lock list.
    pChanger->SetEventMode(kEventPatchStart, 0, 0);
    Events().Fire(CCommandEvents::kLockList);
    EXPECT_EQ(TogglesSince(before), 0);
    Events().Fire(CCommandEvents::kStartList);
    EXPECT_EQ(TogglesSince(before), 1);
}

// Counts its firings instead of sending them.
class CountingChanger : public CCommandParamChangerView {
public:
    explicit CountingChanger(CObjectViewOwner* pOwner) : CCommandParamChangerView(pOwner) {}
    void ApplyControlValue() override { ++firings; }
    int firings = 0;
};

TEST_F(CommandEventsTest, ThePatchFiresItsLockAndUnlockChangersOnItsOwnEvents) {
    CPatchView patch;  // no blocks: locking the view alone is safe
    auto* pLock = apptest::AddTo(patch, new CountingChanger(&patch));
    auto* pStart = apptest::AddTo(patch, new CountingChanger(&patch));
    auto* pUnlock = apptest::AddTo(patch, new CountingChanger(&patch));
    for (CountingChanger* p : {pLock, pStart, pUnlock}) {
        p->CreateControl(nullptr);
    }
    pLock->SetEventMode(kEventPatchLock, 0, 0);
    pStart->SetEventMode(kEventPatchStart, 0, 0);
    pUnlock->SetEventMode(kEventPatchUnlock, 0, 0);
    for (int round = 1; round <= 2; ++round) {
        patch.OnLock();
        EXPECT_EQ(pLock->firings, round);
        patch.FireUnlockCommands();
        patch.OnUnlock();
        EXPECT_EQ(pUnlock->firings, round);
    }
    EXPECT_EQ(pStart->firings, 0);
    patch.GetCommandEvents().Fire(CCommandEvents::kStartList);
    EXPECT_EQ(pStart->firings, 1);
    EXPECT_EQ(pLock->firings, 2);
}

TEST_F(CommandEventsTest, TheMouseFlagsDecideHowOftenAClickFires) {
    Link(view, pChanger, pCounter, nActivation);
    struct Case {
        BOOL press;
        BOOL release;
        int firings;
    };
    for (const Case& c : {Case{TRUE, FALSE, 1}, Case{FALSE, TRUE, 1}, Case{TRUE, TRUE, 2}}) {
        SCOPED_TRACE(testing::Message() << c.press << c.release);
        pChanger->SetFireFlags(c.press, c.release);
        pChanger->OnLockChanged(TRUE);
        ASSERT_TRUE(pChanger->IsButtonEnabled());
        int firings = 0;
        BOOL before = Activated();
        pChanger->OnButtonPressed();
        firings += TogglesSince(before);
        pChanger->OnButtonClicked();
        firings += TogglesSince(before);
        EXPECT_EQ(firings, c.firings);
    }
    // A disabled button (unlocked patch) fires nothing.
    pChanger->OnLockChanged(FALSE);
    BOOL before = Activated();
    pChanger->OnButtonPressed();
    pChanger->OnButtonClicked();
    EXPECT_EQ(TogglesSince(before), 0);
}

TEST_F(CommandEventsTest, OnlyCommandParametersCanBeDriven) {
    EXPECT_TRUE(pChanger->IsCompatibleParam(pCounter, nActivation));
    EXPECT_TRUE(pChanger->IsCompatibleCurrentParam(pCounter, nActivation));
    EXPECT_FALSE(pChanger->IsCompatibleParam(pCounter, 0));                // the integer step
    EXPECT_FALSE(pChanger->IsCompatibleParam(pCounter, nActivation + 1));  // the label string
    Link(view, pChanger, pCounter, nActivation);
    EXPECT_EQ(pChanger->GetValueType(), ZTRP_NO_CAST);
}

TEST_F(CommandEventsTest, TheBoxFitsItsTextWithTheTextCentred) {
    pChanger->SetEventMode(kEventTimer, 1000, 112);
    const SIZE text = ztr::MeasureChangerText(pChanger->GetFontRecord(), "1000 ms");
    // Smaller than the text: enlarged to the text and the margins.
    pChanger->SetRect(RECT{0, 0, 5, 5}, FALSE);
    EXPECT_EQ(pChanger->GetBoundingRect().right, text.cx + 10);
    EXPECT_EQ(pChanger->GetBoundingRect().bottom, text.cy + 9);
    // Larger: kept, with the text in the middle of the control rectangle.
    pChanger->SetRect(RECT{100, 200, 300, 260}, FALSE);
    const RECT& rc = pChanger->GetBoundingRect();
    EXPECT_EQ(rc.right, 300);
    EXPECT_EQ(rc.bottom, 260);
    const RECT& control = pChanger->GetControlRect();
    EXPECT_EQ(pChanger->GetTextPosition().x, 100 + (200 - text.cx) / 2);
    EXPECT_EQ(pChanger->GetTextPosition().y, 200 + (control.bottom - control.top - text.cy) / 2);
    pChanger->MoveBy(SIZE{7, -3}, FALSE);
    EXPECT_EQ(pChanger->GetTextPosition().x, 107 + (200 - text.cx) / 2);
}

TEST_F(CommandEventsTest, TheDescriptionNamesTheEvent) {
    pChanger->SetFireFlags(TRUE, TRUE);
    struct Case {
        int mode;
        const char* text;
    };
    const Case cases[] = {
        {kEventMouseClick, "ParamChanger(CommandCtrl); EventMode(MouseClick; Down; Up; );"},
        {kEventKeyPress, "ParamChanger(CommandCtrl); EventMode(KeyStroke); Key(F1); "},
        {kEventPatchLock, "ParamChanger(CommandCtrl); EventMode(PatchLock); "},
        {kEventPatchUnlock, "ParamChanger(CommandCtrl); EventMode(PatchUnLock); "},
        {kEventPatchStart, "ParamChanger(CommandCtrl); EventMode(PatchStart); "},
        {kEventPatchStop, "ParamChanger(CommandCtrl); EventMode(PatchStop); "},
        {kEventTimer, "ParamChanger(CommandCtrl); EventMode(Timer); Interval(40 msec); "},
    };
    for (const Case& c : cases) {
        pChanger->SetEventMode(c.mode, 40, 112);
        EXPECT_EQ(pChanger->GetDescription(POINT{}),
                  std::string(c.text) + " FontFaceName(Tahoma);");
    }
}

TEST_F(CommandEventsTest, LeavingThePatchTakesTheRegistrationAndTheIdentifierAlong) {
    pChanger->SetEventMode(kEventPatchStop, 0, 0);
    auto* pKeyChanger = apptest::AddTo(view, new CCommandParamChangerView(&view));
    pKeyChanger->CreateControl(nullptr);
    pKeyChanger->SetEventMode(kEventKeyPress, 0, 112);

    view.RemoveObject(pChanger, TRUE);  // detached, kept (as the history keeps it)
    EXPECT_TRUE(Events().GetList(CCommandEvents::kStopList).empty());
    EXPECT_EQ(pChanger->GetControlID(), 0u);
    EXPECT_FALSE(pChanger->IsRegistered());
    delete pChanger;

    view.RemoveObject(pKeyChanger, FALSE);  // deleted
    EXPECT_EQ(Events().LookupKey(112), nullptr);
}

}  // namespace
}  // namespace changertest
