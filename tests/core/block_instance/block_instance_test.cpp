// A block instance's parameters: the IDs of the system parameters after the block's own, the
// values read at creation, the bounds and permission rules of SetParam, the system parameters and
// the notices they post, and the block information taken again after a change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "instance_test_support.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/scheduler.h"
#include "zontara/core/view_notices.h"

namespace insttest {
namespace {

ParamSpec IntParam(const char* name, DWORD flags = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG) {
    return ParamSpec{name, nullptr, ZTRP_INTEGER_PARAM, flags};
}

BlockRecipe FiveParams(bool active) {
    BlockRecipe recipe;
    recipe.active = active;
    for (const char* name : {"A", "B", "C", "D", "E"})
        recipe.params.push_back(IntParam(name));
    return recipe;
}

std::string NameOf(const ZTR_PARAM_INFO* pInfo) {
    return pInfo != nullptr && pInfo->pchName != nullptr ? pInfo->pchName : "<none>";
}

using BlockInstanceTest = InstanceTest;

TEST_F(BlockInstanceTest, SystemParametersFollowTheBlocksOwn) {
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "passive");
        CBlockInstance* pInstance = Make(FiveParams(active));
        ASSERT_NE(pInstance, nullptr);
        EXPECT_EQ(NameOf(pInstance->GetParamInfo(4)), "E");
        const ZTR_PARAM_INFO* pRate = pInstance->GetParamInfo(5);
        ASSERT_NE(pRate, nullptr);
        if (active) {
            EXPECT_EQ(NameOf(pRate), "Priority");
            EXPECT_EQ(pRate->type, ZTRP_COMBO_PARAM);
            ASSERT_EQ(pRate->iNumOptions, 7);
            EXPECT_STREQ(pRate->pOptions[0], "IDLE");
            EXPECT_STREQ(pRate->pOptions[6], "TIME_CRITICAL");
            EXPECT_EQ(pRate->dwFlags, ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG);
        } else {
            EXPECT_EQ(NameOf(pRate), "MaxDataRate");
            EXPECT_STREQ(pRate->pchUnit, "ms");
            EXPECT_EQ(pRate->dwFlags, ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG | ZTRP_HASMIN_FLAG);
            EXPECT_EQ(pRate->dMin, 0.0);
        }
        EXPECT_EQ(NameOf(pInstance->GetParamInfo(6)), "Deactivate");
        EXPECT_EQ(pInstance->GetParamInfo(6)->type, ZTRP_COMMAND_PARAM);
        EXPECT_EQ(NameOf(pInstance->GetParamInfo(7)), "Label");
        EXPECT_EQ(pInstance->GetParamInfo(7)->dwFlags, ZTRP_DESIGNTIME_FLAG);
        EXPECT_EQ(NameOf(pInstance->GetParamInfo(8)), "Show in list");
        EXPECT_EQ(pInstance->GetParamInfo(8)->type, ZTRP_BOOLEAN_PARAM);
        EXPECT_EQ(pInstance->GetParamInfo(9), nullptr);
        EXPECT_EQ(pInstance->GetParamInfo(-1), nullptr);
        // The block's own view of its records gives the same system records.
        EXPECT_EQ(pInstance->GetBlockParamInfo(7), pInstance->GetParamInfo(7));

        CParamValue rate;
        EXPECT_EQ(pInstance->GetParam(5, &rate), S_OK);
        EXPECT_EQ(rate.GetType(), ZTRP_INTEGER_CAST);
        EXPECT_EQ(rate.GetInt(), active ? 3 : 0);
        EXPECT_EQ(pInstance->GetParam(9, &rate), E_INVALIDARG);
        Delete(pInstance);
    }
}

TEST_F(BlockInstanceTest, CreationReadsEveryParameterByItsType) {
    BlockRecipe recipe;
    recipe.params = {IntParam("Count"),
                     {"Gain", "dB", ZTRP_DOUBLE_PARAM},
                     {"Name", nullptr, ZTRP_STRING_PARAM},
                     IntParam("Refused")};
    // Every value comes with a wrong castType, which the host does not trust.
    recipe.wrongCast = true;
    recipe.values = {{0, {ZTRP_INTEGER_CAST, 42}},
                     {1, {ZTRP_DOUBLE_CAST, 0, 0.25}},
                     {2, {ZTRP_STRING_CAST, 0, 0.0, "hello"}}};
    CBlockInstance* pInstance = Make(recipe);
    ASSERT_NE(pInstance, nullptr);

    struct Expected {
        ZTR_PARAM_CAST cast;
        std::string text;
    };
    const Expected expected[] = {{ZTRP_INTEGER_CAST, "42"},
                                 {ZTRP_DOUBLE_CAST, "0.25"},
                                 {ZTRP_STRING_CAST, "hello"},
                                 {ZTRP_NO_CAST, ""}};
    for (int ID = 0; ID < 4; ++ID) {
        CParamValue value;
        EXPECT_EQ(pInstance->GetParam(ID, &value), S_OK);
        EXPECT_EQ(value.GetType(), expected[ID].cast) << ID;
        EXPECT_EQ(value.ToString(), expected[ID].text) << ID;
        // What the editor shows starts as what the block holds.
        EXPECT_EQ(pInstance->GetShownParam(ID).ToString(), expected[ID].text) << ID;
    }
    // Read again later, the refused one keeps the host's copy and gives the block's failure.
    BlockOf(*pInstance)->values[0].i = 43;
    EXPECT_EQ(pInstance->RefreshParamFromBlock(-1), E_FAIL);
    CParamValue value;
    pInstance->GetParam(0, &value);
    EXPECT_EQ(value.GetInt(), 43);
    Delete(pInstance);
}

TEST_F(BlockInstanceTest, CreatedValuesAreShownValues) {
    BlockRecipe recipe;
    recipe.params = {IntParam("Count"), IntParam("Refused"), {"Go", nullptr, ZTRP_COMMAND_PARAM}};
    CBlockInstance* pInstance = Make(recipe);
    ASSERT_NE(pInstance, nullptr);
    // Nothing the block held at creation: both values undefined, and two undefined values count
    // as different, so the shown value is renewed every time.
    EXPECT_TRUE(pInstance->UpdateShownParam(1));
    EXPECT_TRUE(pInstance->UpdateShownParam(1));

    CRecipeBlock* pBlock = BlockOf(*pInstance);
    pBlock->values[0] = {ZTRP_INTEGER_CAST, 7};
    // A command is not read (the block would refuse it).
    EXPECT_EQ(pInstance->RefreshParamFromBlock(2), S_OK);
    EXPECT_EQ(pInstance->RefreshParamFromBlock(0), S_OK);
    EXPECT_TRUE(pInstance->UpdateShownParam(0));
    EXPECT_FALSE(pInstance->UpdateShownParam(0));
    EXPECT_EQ(pInstance->GetShownParam(0).GetInt(), 7);
    // The label: a string, equal byte by byte after the first update.
    EXPECT_TRUE(pInstance->UpdateShownParam(3 + kSystemParamLabel));
    EXPECT_FALSE(pInstance->UpdateShownParam(3 + kSystemParamLabel));
    // Commands are never shown.
    EXPECT_FALSE(pInstance->UpdateShownParam(2));
    EXPECT_FALSE(pInstance->UpdateShownParam(3 + kSystemParamActivation));
    Delete(pInstance);
}

struct BoundsCase {
    const char* what;
    ParamSpec param;
    CParamValue value;
    CParamValue sent;
    bool overridden;
};

TEST_F(BlockInstanceTest, SetParamKeepsValuesWithinTheParametersBounds) {
    constexpr DWORD kBoth = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
    const BoundsCase cases[] = {
        {"integer above a fractional maximum",
         {"P", nullptr, ZTRP_INTEGER_PARAM, kBoth | ZTRP_HASMAX_FLAG, 0.0, 10.7},
         Int(12),
         Int(10),
         true},
        {"integer below a negative fractional minimum",
         {"P", nullptr, ZTRP_INTEGER_PARAM, kBoth | ZTRP_HASMIN_FLAG, -3.5, 0.0},
         Int(-10),
         Int(-3),
         true},
        {"integer within bounds",
         {"P", nullptr, ZTRP_INTEGER_PARAM, kBoth | ZTRP_HASMAX_FLAG, 0.0, 10.7},
         Int(10),
         Int(10),
         false},
        {"bounds without their flags",
         {"P", nullptr, ZTRP_INTEGER_PARAM, kBoth, 0.0, 10.0},
         Int(1000),
         Int(1000),
         false},
        {"double above its maximum",
         {"P", nullptr, ZTRP_DOUBLE_PARAM, kBoth | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG, 0.0, 1.0},
         Dbl(1.5),
         Dbl(1.0),
         true},
        {"double below its minimum",
         {"P", nullptr, ZTRP_DOUBLE_PARAM, kBoth | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG, 0.0, 1.0},
         Dbl(-0.5),
         Dbl(0.0),
         true},
        {"integer value of a double parameter",
         {"P", nullptr, ZTRP_DOUBLE_PARAM, kBoth | ZTRP_HASMAX_FLAG, 0.0, 2.5},
         Int(3),
         Int(2),
         true},
        {"boolean above 1", {"P", nullptr, ZTRP_BOOLEAN_PARAM, kBoth}, Int(2), Int(1), true},
        {"boolean below 0", {"P", nullptr, ZTRP_BOOLEAN_PARAM, kBoth}, Int(-1), Int(0), true},
        {"combo beyond its last option",
         {"P", nullptr, ZTRP_COMBO_PARAM, kBoth, 0.0, 0.0, {"a", "b", "c"}},
         Int(5),
         Int(2),
         true},
        {"combo without options", {"P", nullptr, ZTRP_COMBO_PARAM, kBoth}, Int(5), Int(5), false},
        {"string value of a bounded integer",
         {"P", nullptr, ZTRP_INTEGER_PARAM, kBoth | ZTRP_HASMAX_FLAG, 0.0, 1.0},
         Str("99"),
         Str("99"),
         false},
        {"undefined value of a command",
         {"P", nullptr, ZTRP_COMMAND_PARAM, kBoth},
         CParamValue(),
         CParamValue(),
         false},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.what);
        BlockRecipe recipe;
        recipe.params = {c.param};
        CBlockInstance* pInstance = Make(recipe);
        ASSERT_NE(pInstance, nullptr);
        pInstance->SetName("Gain");

        EXPECT_EQ(pInstance->SetParam(0, c.value), S_OK);
        const CRecipeBlock* pBlock = BlockOf(*pInstance);
        ASSERT_EQ(pBlock->received.size(), 1u);
        const HeldValue& got = pBlock->received[0].second;
        EXPECT_EQ(got.cast, c.sent.GetType());
        CParamValue stored;
        pInstance->GetParam(0, &stored);
        EXPECT_EQ(stored.GetType(), c.sent.GetType());
        switch (c.sent.GetType()) {
            case ZTRP_INTEGER_CAST:
                EXPECT_EQ(got.i, c.sent.GetInt());
                EXPECT_EQ(stored.GetInt(), c.sent.GetInt());
                break;
            case ZTRP_DOUBLE_CAST:
                EXPECT_EQ(got.d, c.sent.GetDouble());
                EXPECT_EQ(stored.GetDouble(), c.sent.GetDouble());
                break;
            case ZTRP_STRING_CAST:
                EXPECT_EQ(got.s, c.sent.GetString());
                EXPECT_EQ(stored.GetString(), c.sent.GetString());
                break;
            default:
                break;
        }
        const std::vector<Report> expected =
            c.overridden ? std::vector<Report>{{0,
                                                "Block \"Gain\", param ID = 0: overriding "
                                                "SetParam, out of range.\n",
                                                MESSAGE_LEVEL_WARNING}}
                         : std::vector<Report>{};
        EXPECT_EQ(host.Take(), expected);
        Delete(pInstance);
    }
}

TEST_F(BlockInstanceTest, RefusedValueIsReadBackFromTheBlock) {
    BlockRecipe recipe;
    recipe.params = {IntParam("Step")};
    CBlockInstance* pInstance = Make(recipe);
    ASSERT_NE(pInstance, nullptr);
    CRecipeBlock* pBlock = BlockOf(*pInstance);
    EXPECT_EQ(pInstance->SetParam(0, Int(4)), S_OK);
    pBlock->refuseSet.insert(0);
    EXPECT_EQ(pInstance->SetParam(0, Int(9)), E_FAIL);
    CParamValue value;
    pInstance->GetParam(0, &value);
    EXPECT_EQ(value.GetInt(), 4);
    Delete(pInstance);
}

TEST_F(BlockInstanceTest, ChangesFollowDesignAndRunTimeAndTheEnabledFlags) {
    BlockRecipe recipe;
    recipe.params = {IntParam("Design", ZTRP_DESIGNTIME_FLAG), IntParam("Run", ZTRP_RUNTIME_FLAG),
                     IntParam("Off", ZTRP_DESIGNTIME_FLAG | ZTRP_DISABLED_FLAG)};
    CBlockInstance* pInstance = Make(recipe);
    ASSERT_NE(pInstance, nullptr);
    const CRecipeBlock* pBlock = BlockOf(*pInstance);
    const int nLabel = 3 + kSystemParamLabel;

    // Unlocked: design-time parameters only, enabled ones only.
    EXPECT_EQ(pInstance->SetParam(0, Int(1)), S_OK);
    EXPECT_EQ(pInstance->SetParam(1, Int(1)), E_FAIL);
    EXPECT_FALSE(pInstance->IsParamEnabled(2));
    EXPECT_EQ(pInstance->SetParam(2, Int(1)), E_FAIL);
    EXPECT_EQ(pInstance->SetParam(nLabel, Str("x")), S_OK);

    // Locked (the instance has a scheduler): run-time parameters only.
    CScheduler scheduler;
    pInstance->SetScheduler(&scheduler);
    EXPECT_EQ(pInstance->SetParam(0, Int(2)), E_FAIL);
    EXPECT_EQ(pInstance->SetParam(1, Int(2)), S_OK);
    EXPECT_EQ(pInstance->SetParam(nLabel, Str("y")), E_FAIL);
    EXPECT_EQ(pInstance->GetLabel(), "x");
    pInstance->SetScheduler(nullptr);

    // Every parameter, the system ones too.
    pInstance->EnableParam(-1, FALSE);
    for (int ID = 0; ID < 3 + kNumSystemParams; ++ID)
        EXPECT_FALSE(pInstance->IsParamEnabled(ID)) << ID;
    EXPECT_EQ(pInstance->SetParam(nLabel, Str("z")), E_FAIL);
    pInstance->EnableParam(2, TRUE);
    EXPECT_EQ(pInstance->SetParam(2, Int(3)), S_OK);
    EXPECT_FALSE(pInstance->IsParamEnabled(99));
    EXPECT_EQ(pInstance->SetParam(99, Int(3)), E_FAIL);

    // Refused changes never reach the block.
    ASSERT_EQ(pBlock->received.size(), 3u);
    EXPECT_EQ(pBlock->received[0].first, 0);
    EXPECT_EQ(pBlock->received[1].first, 1);
    EXPECT_EQ(pBlock->received[2].first, 2);
    Delete(pInstance);
}

TEST_F(BlockInstanceTest, RateAndListSystemParameters) {
    struct Case {
        bool active;
        int set;
        int stored;
    };
    const Case cases[] = {
        {false, -10, 0}, {false, 40, 40}, {true, 9, 6}, {true, -2, 0}, {true, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        CBlockInstance* pInstance = Make(FiveParams(c.active));
        ASSERT_NE(pInstance, nullptr);
        EXPECT_EQ(pInstance->SetParam(5, Int(c.set)), S_OK);
        CParamValue value;
        pInstance->GetParam(5, &value);
        EXPECT_EQ(value.GetInt(), c.stored);
        EXPECT_EQ(c.active ? pInstance->GetPriorityIndex() : pInstance->GetMaxDataRate(), c.stored);
        EXPECT_TRUE(BlockOf(*pInstance)->received.empty());
        Delete(pInstance);
    }

    CBlockInstance* pInstance = Make(FiveParams(false));
    ASSERT_NE(pInstance, nullptr);
    EXPECT_TRUE(pInstance->IsShownInList());
    EXPECT_EQ(pInstance->SetParam(8, Int(0)), S_OK);
    EXPECT_FALSE(pInstance->IsShownInList());
    // The activation command has no value: the caller's value stays as it was.
    CParamValue untouched = Str("mine");
    EXPECT_EQ(pInstance->GetParam(6, &untouched), S_OK);
    EXPECT_EQ(untouched.GetType(), ZTRP_STRING_CAST);
    EXPECT_EQ(untouched.GetString(), "mine");
    Delete(pInstance);
}

TEST_F(BlockInstanceTest, ActivationCommandFlipsAndNotifies) {
    for (const bool hasBlockEx : {true, false}) {
        SCOPED_TRACE(hasBlockEx ? "with IZontaraBlockEx" : "without IZontaraBlockEx");
        Inbox inbox;
        FakePatchView patch;
        patch.window = inbox.Hwnd();
        FakeBlockView view(&patch);
        BlockRecipe recipe = FiveParams(true);
        recipe.hasBlockEx = hasBlockEx;
        CBlockInstance* pInstance = Make(recipe, &view);
        ASSERT_NE(pInstance, nullptr);
        EXPECT_EQ(pInstance->GetBlockEx() != nullptr, hasBlockEx);
        const auto view_w = reinterpret_cast<WPARAM>(&view);

        EXPECT_TRUE(pInstance->IsActivated());
        EXPECT_EQ(pInstance->SetParam(6, CParamValue()), S_OK);
        EXPECT_FALSE(pInstance->IsActivated());
        EXPECT_EQ(NameOf(pInstance->GetParamInfo(6)), "Activate");
        EXPECT_EQ(inbox.Take(), (std::vector<Inbox::Message>{{WM_BLOCK_PARAMCHANGED, view_w, 6}}));
        EXPECT_EQ(view.invalidates, 1);

        // Whatever the value, the command flips the flag back.
        EXPECT_EQ(pInstance->SetParam(6, Int(0)), S_OK);
        EXPECT_TRUE(pInstance->IsActivated());
        EXPECT_EQ(NameOf(pInstance->GetParamInfo(6)), "Deactivate");
        EXPECT_EQ(inbox.Take().size(), 1u);
        EXPECT_EQ(view.invalidates, 2);

        const std::vector<BOOL> expected =
            hasBlockEx ? std::vector<BOOL>{FALSE, TRUE} : std::vector<BOOL>{};
        EXPECT_EQ(BlockOf(*pInstance)->activationChanges, expected);
        Delete(pInstance);
    }
}

TEST_F(BlockInstanceTest, LabelNotifiesTheBlockAndTheView) {
    Inbox inbox;
    FakePatchView patch;
    FakeBlockView view(&patch);
    CBlockInstance* pInstance = Make(FiveParams(false), &view);
    ASSERT_NE(pInstance, nullptr);

    // Without a view window nothing is posted.
    EXPECT_EQ(pInstance->SetParam(7, Str("first")), S_OK);
    EXPECT_TRUE(inbox.Take().empty());

    patch.window = inbox.Hwnd();
    EXPECT_EQ(pInstance->SetParam(7, Str("second")), S_OK);
    EXPECT_EQ(
        inbox.Take(),
        (std::vector<Inbox::Message>{{WM_BLOCK_LABELCHANGED, reinterpret_cast<WPARAM>(&view), 7}}));
    EXPECT_EQ(BlockOf(*pInstance)->labelChanges, 2);
    CParamValue label;
    pInstance->GetParam(7, &label);
    EXPECT_EQ(label.GetType(), ZTRP_STRING_CAST);
    EXPECT_EQ(label.GetString(), "second");
    EXPECT_EQ(pInstance->GetLabel(), "second");
    Delete(pInstance);
}

TEST_F(BlockInstanceTest, HostCopyOfTheInformationIsTheHostsOwn) {
    BlockRecipe recipe;
    recipe.params = {{"Mode", "u", ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG, 0.0, 0.0, {"x", "y"}},
                     {"Level",
                      "dB",
                      ZTRP_DOUBLE_PARAM,
                      ZTRP_RUNTIME_FLAG | ZTRP_HASMAX_FLAG,
                      0.0,
                      5.0,
                      {"ignored"}}};
    CBlockInstance* pInstance = Make(recipe);
    ASSERT_NE(pInstance, nullptr);
    const ZTR_PARAM_INFO* pMode = pInstance->GetParamInfo(0);
    ASSERT_EQ(pMode->iNumOptions, 2);
    EXPECT_STREQ(pMode->pOptions[1], "y");
    // Options are copied for combo parameters only.
    EXPECT_EQ(pInstance->GetParamInfo(1)->iNumOptions, 0);
    EXPECT_EQ(pInstance->GetParamInfo(1)->pOptions, nullptr);

    // The block renames its parameters and moves a bound: the host copy keeps what it had
    // until it takes the block's record again.
    BlockRecipe changed = recipe;
    changed.params[0].name = "Shape";
    changed.params[0].options = {"p", "q", "r"};
    changed.params[1].dMax = 6.0;
    BlockOf(*pInstance)->Describe(changed);
    EXPECT_EQ(NameOf(pInstance->GetParamInfo(0)), "Mode");
    EXPECT_EQ(NameOf(pInstance->GetBlockParamInfo(0)), "Shape");
    EXPECT_FALSE(pInstance->HaveParamBoundsChanged(0));
    EXPECT_TRUE(pInstance->HaveParamBoundsChanged(1));

    pInstance->UpdateParamInfo(0);
    pInstance->UpdateParamInfo(1);
    EXPECT_EQ(NameOf(pInstance->GetParamInfo(0)), "Shape");
    ASSERT_EQ(pInstance->GetParamInfo(0)->iNumOptions, 3);
    EXPECT_STREQ(pInstance->GetParamInfo(0)->pOptions[2], "r");
    EXPECT_NE(pInstance->GetParamInfo(0)->pchName, pInstance->GetBlockParamInfo(0)->pchName);
    EXPECT_FALSE(pInstance->HaveParamBoundsChanged(1));
    Delete(pInstance);
}

TEST_F(BlockInstanceTest, ChangedBlockInformationIsTakenAgain) {
    BlockRecipe recipe;
    recipe.params = {IntParam("A"), IntParam("B", ZTRP_DESIGNTIME_FLAG | ZTRP_DISABLED_FLAG)};
    recipe.outputs = {OutputSpec{}};
    CBlockInstance* pInstance = Make(recipe);
    ASSERT_NE(pInstance, nullptr);
    CRecipeBlock* pBlock = BlockOf(*pInstance);
    EXPECT_EQ(pInstance->SetParam(2 + kSystemParamRate, Int(25)), S_OK);
    // Enabled bytes: A on, B off, the four system ones on.
    ASSERT_TRUE(pInstance->IsParamEnabled(0));
    ASSERT_FALSE(pInstance->IsParamEnabled(1));

    BlockRecipe grown = recipe;
    grown.params.push_back(
        {"C", nullptr, ZTRP_STRING_PARAM, ZTRP_DESIGNTIME_FLAG | ZTRP_DISABLED_FLAG});
    grown.params.push_back(IntParam("D"));
    grown.outputs.push_back(OutputSpec{});
    grown.inputs.push_back(InputSpec{});
    pBlock->Describe(grown);
    pBlock->values[2] = {ZTRP_STRING_CAST, 0, 0.0, "text"};
    pInstance->RefreshBlockInfo();

    EXPECT_EQ(pInstance->GetNumParams(), 4);
    EXPECT_EQ(pInstance->GetNumInputs(), 1);
    EXPECT_EQ(pInstance->GetNumOutputs(), 2);
    EXPECT_NE(pInstance->GetOutputChannel(1), nullptr);
    EXPECT_EQ(pInstance->GetInputConnection(0), nullptr);
    EXPECT_EQ(NameOf(pInstance->GetParamInfo(4)), "MaxDataRate");
    EXPECT_EQ(NameOf(pInstance->GetParamInfo(7)), "Show in list");
    // Enabled bytes keep their positions; the two added IDs follow their records.
    const BOOL expectedEnabled[] = {TRUE, FALSE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
    for (int ID = 0; ID < 8; ++ID)
        EXPECT_EQ(pInstance->IsParamEnabled(ID), expectedEnabled[ID]) << ID;
    CParamValue value;
    pInstance->GetParam(2, &value);
    EXPECT_EQ(value.GetString(), "text");
    pInstance->GetParam(4, &value);
    EXPECT_EQ(value.GetInt(), 25);

    // Shrinking drops the channel of the removed output.
    pBlock->Describe(recipe);
    pInstance->RefreshBlockInfo();
    EXPECT_EQ(pInstance->GetNumOutputs(), 1);
    EXPECT_EQ(pInstance->GetOutputChannel(1), nullptr);
    EXPECT_EQ(pInstance->GetNumParams(), 2);
    EXPECT_EQ(NameOf(pInstance->GetParamInfo(3)), "Deactivate");
    Delete(pInstance);
}

TEST_F(BlockInstanceTest, DialogFlagsAndCookies) {
    BlockRecipe recipe;
    recipe.guiFlags = ZTRGF_CUSTOM_DIALOG;
    FakeBlockView view;
    CBlockInstance* pInstance = Make(recipe, &view);
    ASSERT_NE(pInstance, nullptr);
    EXPECT_TRUE(pInstance->HasCustomDialog());
    EXPECT_FALSE(pInstance->HasAboutDialog());
    EXPECT_EQ(view.instance, pInstance);
    EXPECT_EQ(pInstance->GetCookie(), reinterpret_cast<DWORD_PTR>(&view));
    EXPECT_EQ(CBlockInstance::FromSchedulerCookie(pInstance->GetSchedulerCookie()), pInstance);
    // The block's custom dialog opens no window: the instance no longer counts on one.
    HWND hWnd = reinterpret_cast<HWND>(1);
    pInstance->OpenCustomDlg(&hWnd);
    EXPECT_EQ(hWnd, nullptr);
    EXPECT_FALSE(pInstance->HasCustomDialog());
    Delete(pInstance);
    EXPECT_EQ(view.instance, nullptr);
}

}  // namespace
}  // namespace insttest
