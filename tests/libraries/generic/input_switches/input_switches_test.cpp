#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "flow_host.h"
#include "generic_clsids.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/math.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

using gentest::FlowHost;
using gentest::InputLabels;

constexpr const char* kSelects = "Selects which of the inputs to send to the output.";
constexpr const char* kPipes = "Pipes the inputs.";
constexpr DWORD kBothRequired = ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION;

bool Contains(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

struct Variant {
    const char* name;
    CLSID clsid;
    int choices;
    DWORD executionFlags;
    int icons;
    const char* description;
};

class SwitchVariants : public ::testing::TestWithParam<Variant> {};

TEST_P(SwitchVariants, TakeTheirPinsAndModeFromTheCreatingClassId) {
    const Variant& variant = GetParam();
    FlowHost host(variant.clsid);
    ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->iNumInputs, variant.choices);
    EXPECT_EQ(info->dwExecutionFlags, variant.executionFlags);
    EXPECT_EQ(info->iNumIcons, variant.icons);
    EXPECT_STREQ(info->pchInfo, variant.description);
    for (int i = 0; i < variant.choices; ++i) {
        EXPECT_EQ(InputLabels(info)[i], "Input " + std::to_string(i));
        EXPECT_EQ(info->pInput[i].dwFlags, i == 0 ? kBothRequired : 0u);
    }
    ASSERT_EQ(info->iNumOutputs, 1);
    EXPECT_EQ(info->pOutput[0].iInPlaceNdx, -1);
    EXPECT_EQ(info->pOutput[0].iAnyNdx, 0);
}

INSTANTIATE_TEST_SUITE_P(
    All, SwitchVariants,
    ::testing::Values(
        Variant{"4to1", CLSID_GenericSwitch4To1, 4, ZTREF_ACTIVE_EVENT, 4, kSelects},
        Variant{"3to1", CLSID_GenericSwitch3To1, 3, ZTREF_ACTIVE_EVENT, 3, kSelects},
        Variant{"2to1", CLSID_GenericSwitch2To1, 2, ZTREF_ACTIVE_EVENT, 2, kSelects},
        Variant{"4to1Sync", CLSID_GenericSwitch4To1Sync, 4, ZTREF_PASSIVE, 4, kSelects},
        Variant{"3to1Sync", CLSID_GenericSwitch3To1Sync, 3, ZTREF_PASSIVE, 3, kSelects},
        Variant{"2to1Sync", CLSID_GenericSwitch2To1Sync, 2, ZTREF_PASSIVE, 2, kSelects},
        Variant{"Piper41", CLSID_GenericPiper41, 4, ZTREF_ACTIVE_EVENT, 1, kPipes},
        Variant{"Piper31", CLSID_GenericPiper31, 3, ZTREF_ACTIVE_EVENT, 1, kPipes},
        Variant{"Piper21", CLSID_GenericPiper21, 2, ZTREF_ACTIVE_EVENT, 1, kPipes}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(InputSwitch, WorkingModesRebuildThePins) {
    FlowHost host(CLSID_GenericInputSwitch);
    host.Connect();
    ZTR_BLOCK_INFO* info = host.Info();
    EXPECT_EQ(InputLabels(info), (std::vector<std::string>{"Input 0", "Input 1"}));
    EXPECT_EQ(info->dwExecutionFlags, ZTREF_PASSIVE);
    EXPECT_EQ(info->pOutput[0].iInPlaceNdx, 0);

    ASSERT_EQ(host.SetInt(0, 1), S_OK);
    info = host.Info();
    EXPECT_EQ(InputLabels(info), (std::vector<std::string>{"Sync", "Input 0", "Input 1"}));
    EXPECT_EQ(info->pInput[0].dwFlags, ZTRIF_REQUIRED_EXECUTION);
    EXPECT_EQ(info->pInput[1].dwFlags, kBothRequired);
    EXPECT_EQ(info->pInput[2].dwFlags, 0u);
    EXPECT_EQ(info->pOutput[0].iInPlaceNdx, 1);
    EXPECT_EQ(info->pOutput[0].iAnyNdx, 1);
    auto calls = host.manager.Calls();
    EXPECT_TRUE(Contains(calls, "EnableParam 3 0"));
    EXPECT_TRUE(Contains(calls, "NotifyBlockInfoChange"));

    // The same mode again leaves everything as it is.
    host.manager.ClearCalls();
    ASSERT_EQ(host.SetInt(0, 1), S_OK);
    EXPECT_TRUE(host.manager.Calls().empty());
    EXPECT_EQ(host.Info()->iNumInputs, 3);

    ASSERT_EQ(host.SetInt(0, 2), S_OK);
    info = host.Info();
    EXPECT_EQ(InputLabels(info), (std::vector<std::string>{"Input 0", "Input 1"}));
    EXPECT_EQ(info->dwExecutionFlags, ZTREF_ACTIVE_EVENT);
    EXPECT_EQ(info->pOutput[0].iInPlaceNdx, -1);
    EXPECT_EQ(info->pOutput[0].iAnyNdx, 0);
    EXPECT_TRUE(Contains(host.manager.Calls(), "EnableParam 3 1"));
}

TEST(InputSwitch, NumInputsBoundsTheActiveInput) {
    FlowHost host(CLSID_GenericInputSwitch);
    host.Connect();
    ASSERT_EQ(host.SetInt(0, 1), S_OK);
    ASSERT_EQ(host.SetInt(1, 4), S_OK);
    EXPECT_EQ(host.Info()->iNumInputs, 5);
    EXPECT_EQ(host.Info()->pParam[2].dMax, 3.0);
    ASSERT_EQ(host.SetInt(2, 3), S_OK);
    ASSERT_EQ(host.SetInt(1, 2), S_OK);
    EXPECT_EQ(host.GetInt(2), 1);
    EXPECT_EQ(host.Info()->iNumInputs, 3);
    EXPECT_EQ(host.Info()->pParam[2].dMax, 1.0);

    // The same total count only tells the host about the changed bound.
    host.manager.ClearCalls();
    ASSERT_EQ(host.SetInt(1, 2), S_OK);
    EXPECT_EQ(host.manager.Calls(), (std::vector<std::string>{"NotifyParamChange 2"}));
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block()->SetParam(4, &value), E_FAIL);
    EXPECT_EQ(host.block()->GetParam(4, &value), E_FAIL);
}

TEST(InputSwitch, SyncInputModePublishesTheChosenChoice) {
    FlowHost host(CLSID_GenericInputSwitch);
    host.Connect();
    ASSERT_EQ(host.SetInt(0, 1), S_OK);
    for (int pin = 0; pin < 3; ++pin) {
        host.scheduler.SetInput(pin, CLSID_DTString);
    }
    gentest::SetStringValue(host.scheduler.Input(0), "sync");
    gentest::SetStringValue(host.scheduler.Input(1), "zero");
    gentest::SetStringValue(host.scheduler.Input(2), "one");
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Check(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.SetInt(2, 1), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Texts(0), (std::vector<std::string>{"zero", "one"}));
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

struct Mismatch {
    const char* name;
    CLSID clsid;
    CLSID secondClass;
    gentest::Bytes secondInit;
    const char* message;
};

class CheckMismatch : public ::testing::TestWithParam<Mismatch> {};

TEST_P(CheckMismatch, FailsWithTheSevereError) {
    const Mismatch& c = GetParam();
    FlowHost host(c.clsid);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(false));
    host.scheduler.SetInput(1, c.secondClass, c.secondInit);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Check(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL), (std::vector<std::string>{c.message}));
    host.Done();
}

INSTANTIATE_TEST_SUITE_P(
    All, CheckMismatch,
    ::testing::Values(
        Mismatch{"SwitchInitData", CLSID_GenericInputSwitch, CLSID_DTScalar,
                 gentest::ScalarInitData(true),
                 "Input 1 and input 0 are of the same type, but have been initialized with "
                 "different values\n"},
        Mismatch{"SwitchClass",
                 CLSID_GenericInputSwitch,
                 CLSID_DTMatrix,
                 {},
                 "Input 1 differs from input 0. All inputs must be of the same type to be "
                 "connected to an InputSwitch block\n"},
        Mismatch{"Nto1InitData", CLSID_GenericSwitch2To1Sync, CLSID_DTScalar,
                 gentest::ScalarInitData(true),
                 "Input 0 and input 1 are of the same type, but have been initialized with "
                 "different values\n"},
        Mismatch{"PiperClass",
                 CLSID_GenericPiper21,
                 CLSID_DTMatrix,
                 {},
                 "Input 1 differs from input 0. All inputs must be of the same type to be "
                 "connected to an Piper block\n"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(InputSwitch, InputsOfOneTypeAndInitialisationPassCheck) {
    FlowHost host(CLSID_GenericSwitch3To1);
    host.Connect();
    for (int pin = 0; pin < 3; ++pin) {
        host.scheduler.SetInput(pin, CLSID_DTScalar, gentest::ScalarInitData(true));
    }
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Check(), S_OK);
    EXPECT_EQ(host.scheduler.OutputInitData(0), gentest::ScalarInitData(true));
    host.Done();
}

// Three values reach the active input before the block's scheduler runs.
class ActiveSwitchQueue : public ::testing::TestWithParam<bool> {};

TEST_P(ActiveSwitchQueue, KeepsTheFirstValueOrEveryValue) {
    bool canLoseData = GetParam();
    FlowHost host(CLSID_GenericSwitch2To1);
    host.Connect();
    ASSERT_EQ(host.SetInt(1, canLoseData ? 1 : 0), S_OK);
    host.scheduler.SetInput(0, CLSID_DTString);
    host.scheduler.SetInput(1, CLSID_DTString);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_TRUE(host.scheduler.HasCallback(0));
    ASSERT_TRUE(host.scheduler.HasCallback(1));
    ASSERT_EQ(host.Start(), S_OK);
    host.scheduler.DeliverText(0, "a");
    host.scheduler.DeliverText(1, "not selected");
    host.scheduler.DeliverText(0, "b");
    host.scheduler.DeliverText(0, "c");
    int passes = host.RunWoken();
    if (canLoseData) {
        EXPECT_EQ(host.Texts(0), (std::vector<std::string>{"a"}));
    } else {
        EXPECT_EQ(host.Texts(0), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(passes, 3);
    }
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    host.Stop();
    host.Done();
}

INSTANTIATE_TEST_SUITE_P(CanLoseData, ActiveSwitchQueue, ::testing::Bool());

TEST(InputSwitch, StopDropsTheQueuedValues) {
    FlowHost host(CLSID_GenericInputSwitch);
    host.Connect();
    ASSERT_EQ(host.SetInt(0, 2), S_OK);
    ASSERT_EQ(host.SetInt(2, 1), S_OK);
    host.scheduler.SetInput(0, CLSID_DTString);
    host.scheduler.SetInput(1, CLSID_DTString);
    ASSERT_EQ(host.Init(), S_OK);
    host.scheduler.DeliverText(0, "inactive");
    host.scheduler.DeliverText(1, "x");
    host.scheduler.DeliverText(1, "y");
    ASSERT_EQ(host.Stop(), S_OK);
    host.RunWoken();
    EXPECT_TRUE(host.Texts(0).empty());
    host.Done();
}

TEST(InputSwitchSync, CopiesTheSelectedInputAndShowsItsIcon) {
    FlowHost host(CLSID_GenericSwitch3To1Sync);
    host.Connect();
    for (int pin = 0; pin < 3; ++pin) {
        host.scheduler.SetInput(pin, CLSID_DTString);
        gentest::SetStringValue(host.scheduler.Input(pin), "in" + std::to_string(pin));
    }
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.SetInt(0, 2), S_OK);
    EXPECT_TRUE(Contains(host.manager.Calls(), "SetIcon 2"));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Texts(0), (std::vector<std::string>{"in2"}));
    host.Done();
}

// Two producers on their own threads while the block's scheduler serves the queue.
TEST(Piper, PassesEveryValueOfEveryProducerOnceInOrder) {
    constexpr int kValues = 200;
    FlowHost host(CLSID_GenericPiper21);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTString);
    host.scheduler.SetInput(1, CLSID_DTString);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    std::atomic<int> running{2};
    auto produce = [&](int pin) {
        for (int i = 0; i < kValues; ++i) {
            host.scheduler.DeliverText(pin, std::to_string(pin) + ":" + std::to_string(i));
        }
        --running;
    };
    std::thread first(produce, 0);
    std::thread second(produce, 1);
    while (running > 0) {
        host.RunWoken();
    }
    first.join();
    second.join();
    host.RunWoken();

    std::vector<std::string> texts = host.Texts(0);
    ASSERT_EQ(texts.size(), 2u * kValues);
    int next[2] = {0, 0};
    for (const std::string& text : texts) {
        int pin = text[0] - '0';
        ASSERT_EQ(text, std::to_string(pin) + ":" + std::to_string(next[pin]));
        ++next[pin];
    }
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    host.Stop();
    host.Done();
}

}  // namespace
