#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow_host.h"
#include "generic_clsids.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/math.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

using gentest::FlowHost;
using gentest::OutputLabels;

bool Contains(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

// How many times each output was published.
std::vector<size_t> PublishCounts(FlowHost& host) {
    std::vector<size_t> counts;
    for (int i = 0; i < host.Info()->iNumOutputs; ++i) {
        counts.push_back(host.scheduler.Published(i).size());
    }
    return counts;
}

TEST(OutputSwitch, FewerOutputsLowerTheActiveOutput) {
    FlowHost host(CLSID_GenericOutputSwitch);
    host.Connect();
    ASSERT_EQ(host.SetInt(0, 3), S_OK);
    ASSERT_EQ(host.SetInt(1, 2), S_OK);
    ASSERT_EQ(host.SetInt(0, 2), S_OK);
    EXPECT_EQ(host.GetInt(1), 1);
    ZTR_BLOCK_INFO* info = host.Info();
    EXPECT_EQ(OutputLabels(info), (std::vector<std::string>{"Output 0", "Output 1"}));
    EXPECT_EQ(info->pParam[1].dMax, 1.0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(info->pOutput[i].iInPlaceNdx, 0);
        EXPECT_EQ(info->pOutput[i].iAnyNdx, 0);
    }
    EXPECT_TRUE(Contains(host.manager.Calls(), "NotifyBlockInfoChange"));

    host.scheduler.SetInput(0, CLSID_DTString);
    gentest::SetStringValue(host.scheduler.Input(0), "value");
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(PublishCounts(host), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(host.Texts(1), (std::vector<std::string>{"value"}));
}

struct Selector {
    const char* name;
    CLSID clsid;
    int outputs;
};

class SelectorVariants : public ::testing::TestWithParam<Selector> {};

TEST_P(SelectorVariants, PublishOnlyTheSelectedOutput) {
    const Selector& variant = GetParam();
    FlowHost host(variant.clsid);
    host.Connect();
    ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->iNumOutputs, variant.outputs);
    EXPECT_EQ(info->iNumIcons, variant.outputs);
    EXPECT_EQ(info->dwExecutionFlags, ZTREF_PASSIVE);
    EXPECT_STREQ(info->pchInfo, "Sends the input to the specified output.");
    host.scheduler.SetInput(0, CLSID_DTString);
    int last = variant.outputs - 1;
    ASSERT_EQ(host.SetInt(0, last), S_OK);
    EXPECT_TRUE(Contains(host.manager.Calls(), "SetIcon " + std::to_string(last)));
    ASSERT_EQ(host.Execute(), S_OK);
    std::vector<size_t> expected(static_cast<size_t>(variant.outputs), 0);
    expected[static_cast<size_t>(last)] = 1;
    EXPECT_EQ(PublishCounts(host), expected);
}

INSTANTIATE_TEST_SUITE_P(All, SelectorVariants,
                         ::testing::Values(Selector{"OneTo4", CLSID_GenericSwitch1To4, 4},
                                           Selector{"OneTo3", CLSID_GenericSwitch1To3, 3},
                                           Selector{"OneTo2", CLSID_GenericSwitch1To2, 2}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Switch, TriggerModePassesOneValuePerCommand) {
    FlowHost host(CLSID_GenericSwitch);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTString);
    ASSERT_EQ(host.SetInt(1, 1), S_OK);
    EXPECT_STREQ(host.Info()->pParam[0].pchName, "Trigger");
    EXPECT_TRUE(Contains(host.manager.Calls(), "SetIcon 2"));

    std::vector<size_t> passed;
    for (int round = 0; round < 2; ++round) {
        for (int pass = 0; pass < 3; ++pass) {
            ASSERT_EQ(host.Execute(), S_OK);
        }
        passed.push_back(host.scheduler.Published(0).size());
        EXPECT_EQ(host.GetInt(2), 0);
        ASSERT_EQ(host.Command(0), S_OK);
        EXPECT_EQ(host.GetInt(2), 1);
    }
    EXPECT_EQ(passed, (std::vector<size_t>{1, 2}));
    auto calls = host.manager.Calls();
    EXPECT_TRUE(Contains(calls, "SetIcon 3"));
    EXPECT_TRUE(Contains(calls, "NotifyParamChange 2"));

    ASSERT_EQ(host.SetInt(1, 0), S_OK);
    EXPECT_STREQ(host.Info()->pParam[0].pchName, "Switch");
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block()->GetParam(0, &value), E_FAIL);
}

TEST(Switch, SwitchModeKeepsItsStateUntilTheNextCommand) {
    FlowHost host(CLSID_GenericSwitch);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTString);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Command(0), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Published(0).size(), 2u);
    EXPECT_TRUE(Contains(host.manager.Calls(), "SetIcon 1"));
}

TEST(Switch, SavedClosedReloadsClosed) {
    BYTE state = 0xFF;
    {
        FlowHost saved(CLSID_GenericSwitch);
        saved.Connect();
        ASSERT_EQ(saved.SetInt(2, 0), S_OK);
        DWORD size = 0;
        ASSERT_EQ(saved.block()->GetPrivateDataSize(&size), S_OK);
        EXPECT_EQ(size, 1u);
        ASSERT_EQ(saved.block()->SavePrivateData(&state), S_OK);
    }
    EXPECT_EQ(state, 0);

    FlowHost loaded(CLSID_GenericSwitch);
    loaded.Connect();
    BYTE twoBytes[2] = {0, 0};
    EXPECT_EQ(loaded.block()->LoadPrivateData(2, twoBytes), E_FAIL);
    EXPECT_EQ(loaded.GetInt(2), 1);
    ASSERT_EQ(loaded.block()->LoadPrivateData(1, &state), S_OK);
    EXPECT_EQ(loaded.GetInt(2), 0);
    EXPECT_EQ(loaded.manager.Calls().back(), "SetIcon 1");
    loaded.scheduler.SetInput(0, CLSID_DTString);
    ASSERT_EQ(loaded.Execute(), S_OK);
    EXPECT_TRUE(loaded.scheduler.Published(0).empty());
}

TEST(Inverter, SwapsOrPassesTheTwoInputs) {
    FlowHost host(CLSID_GenericInverter);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTString);
    host.scheduler.SetInput(1, CLSID_DTString);
    gentest::SetStringValue(host.scheduler.Input(0), "A");
    gentest::SetStringValue(host.scheduler.Input(1), "B");
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Check(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.SetInt(0, 0), S_OK);
    EXPECT_EQ(host.manager.Calls().back(), "SetIcon 1");
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Texts(0), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(host.Texts(1), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

TEST(Inverter, MissingPinFailsThePass) {
    FlowHost host(CLSID_GenericInverter);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTString);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Execute(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              (std::vector<std::string>{"Failed to get a pointer to the inputs/outputs\n"}));
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

struct InverterCheck {
    const char* name;
    CLSID firstClass;
    gentest::Bytes firstInit;
    CLSID secondClass;
    gentest::Bytes secondInit;
    const char* message;  // NULL: the check passes
};

class InverterChecks : public ::testing::TestWithParam<InverterCheck> {};

TEST_P(InverterChecks, CompareClassesAndInitData) {
    const InverterCheck& c = GetParam();
    FlowHost host(CLSID_GenericInverter);
    host.Connect();
    host.scheduler.SetInput(0, c.firstClass, c.firstInit);
    host.scheduler.SetInput(1, c.secondClass, c.secondInit);
    ASSERT_EQ(host.Init(), S_OK);
    if (c.message == nullptr) {
        EXPECT_EQ(host.Check(), S_OK);
        EXPECT_TRUE(host.manager.Messages().empty());
    } else {
        EXPECT_EQ(host.Check(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
                  (std::vector<std::string>{c.message}));
    }
}

const gentest::Bytes kOneItemList = gentest::ListInitData({{CLSID_DTString, {}}});
const gentest::Bytes kTwoItemList =
    gentest::ListInitData({{CLSID_DTString, {}}, {CLSID_DTString, {}}});

INSTANTIATE_TEST_SUITE_P(
    All, InverterChecks,
    ::testing::Values(InverterCheck{"Strings", CLSID_DTString, {}, CLSID_DTString, {}, nullptr},
                      InverterCheck{"SameScalars", CLSID_DTScalar, gentest::ScalarInitData(true),
                                    CLSID_DTScalar, gentest::ScalarInitData(true), nullptr},
                      InverterCheck{"Classes",
                                    CLSID_DTString,
                                    {},
                                    CLSID_DTScalar,
                                    gentest::ScalarInitData(false),
                                    "Inputs differ (CLSID mismatch)\n"},
                      InverterCheck{"Sizes", CLSID_DTList, kOneItemList, CLSID_DTList, kTwoItemList,
                                    "Inputs initialization data differ (size mismatch)\n"},
                      InverterCheck{"Values", CLSID_DTScalar, gentest::ScalarInitData(false),
                                    CLSID_DTScalar, gentest::ScalarInitData(true),
                                    "Inputs initialization data differ (values are different)\n"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
