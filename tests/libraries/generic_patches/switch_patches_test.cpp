// Values routed through the input and output switches of a running patch: the chosen input
// reaches the output, the chosen output alone publishes (also after a change while running), and
// the active input switch carries a producer on another scheduler into its own without losing or
// repeating a value.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "generic_clsids.h"
#include "generic_patch_fixture.h"
#include "patch_expect.h"

namespace genpatch {
namespace {

using ::testing::IsEmpty;

constexpr int kInputSwitchMode = 0;
constexpr int kInputSwitchNumInputs = 1;
constexpr int kInputSwitchActiveInput = 2;
constexpr int kOutputSwitchNumOutputs = 0;
constexpr int kOutputSwitchActiveOutput = 1;

struct RouteCase {
    int nActiveInput;
    int nActiveOutput;
    // What the source's pass k delivers: k on input 0, k + 1 (through the test block) on input 1.
    double dOffset;
};

class SwitchRouteTest : public GenericPatchTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(SwitchRouteTest, ChosenInputReachesOnlyTheChosenOutput) {
    const RouteCase& route = GetParam();
    CBlockInstance* pSource = AddSource("source");
    CBlockInstance* pPlusOne = Add({"plusone", false, {kRequired}});
    CBlockInstance* pInputSwitch =
        AddGeneric(CLSID_GenericInputSwitch, "inswitch",
                   {{kInputSwitchMode, CParamValue(0)},
                    {kInputSwitchNumInputs, CParamValue(2)},
                    {kInputSwitchActiveInput, CParamValue(route.nActiveInput)}});
    CBlockInstance* pOutputSwitch =
        AddGeneric(CLSID_GenericOutputSwitch, "outswitch",
                   {{kOutputSwitchNumOutputs, CParamValue(2)},
                    {kOutputSwitchActiveOutput, CParamValue(route.nActiveOutput)}});
    CBlockInstance* pSinks[2] = {AddSink("sink0"), AddSink("sink1")};
    ASSERT_FALSE(HasFailure());
    Link(pSource, pPlusOne, 0);
    LinkPins(pSource, 0, pInputSwitch, 0);
    LinkPins(pPlusOne, 0, pInputSwitch, 1);
    LinkPins(pInputSwitch, 0, pOutputSwitch, 0);
    LinkPins(pOutputSwitch, 0, pSinks[0], 0);
    LinkPins(pOutputSwitch, 1, pSinks[1], 0);

    ASSERT_TRUE(Run());
    CBlockInstance* pChosen = pSinks[route.nActiveOutput];
    ASSERT_TRUE(WaitUntil([&] { return Block(pChosen).CountExecutions() >= 20; }));
    Halt();

    // Every pass of the source arrived once, from the chosen input, on the chosen output alone.
    const std::vector<double> received = Received(pChosen);
    ASSERT_EQ(received.front(), 1.0 + route.dOffset);
    EXPECT_TRUE(Consecutive(received, 1.0 + route.dOffset));
    EXPECT_THAT(Received(pSinks[1 - route.nActiveOutput]), IsEmpty());
    EXPECT_EQ(sink.Text().find("(Error)"), std::string::npos) << sink.Text();
}

INSTANTIATE_TEST_SUITE_P(Routes, SwitchRouteTest,
                         ::testing::Values(RouteCase{0, 0, 0.0}, RouteCase{0, 1, 0.0},
                                           RouteCase{1, 0, 1.0}, RouteCase{1, 1, 1.0}));

using OutputSwitchRunTest = GenericPatchTest;

TEST_F(OutputSwitchRunTest, ChangingTheOutputWhileRunningMovesTheFlowWithoutLossOrRepeat) {
    CBlockInstance* pSource = AddSource("source");
    CBlockInstance* pSwitch = AddGeneric(
        CLSID_GenericOutputSwitch, "outswitch",
        {{kOutputSwitchNumOutputs, CParamValue(2)}, {kOutputSwitchActiveOutput, CParamValue(0)}});
    CBlockInstance* pSinks[2] = {AddSink("sink0"), AddSink("sink1")};
    ASSERT_FALSE(HasFailure());
    LinkPins(pSource, 0, pSwitch, 0);
    LinkPins(pSwitch, 0, pSinks[0], 0);
    LinkPins(pSwitch, 1, pSinks[1], 0);

    ASSERT_TRUE(Run());
    ASSERT_TRUE(WaitUntil([&] { return Block(pSinks[0]).CountExecutions() >= 10; }));
    EXPECT_EQ(pSwitch->SetParam(kOutputSwitchActiveOutput, CParamValue(1)), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return Block(pSinks[1]).CountExecutions() >= 10; }));
    Halt();

    // Each pass went to exactly one output: the first sink's values, then the second's, are every
    // pass of the source once.
    std::vector<double> all = Received(pSinks[0]);
    const std::vector<double> second = Received(pSinks[1]);
    all.insert(all.end(), second.begin(), second.end());
    ASSERT_EQ(all.front(), 1.0);
    EXPECT_TRUE(Consecutive(all, 1.0));
    EXPECT_EQ(all.size(), Block(pSource).CountExecutions());
}

using ActiveInputSwitchTest = GenericPatchTest;

TEST_F(ActiveInputSwitchTest, CarriesTheChosenProducerAcrossSchedulersWithoutLoss) {
    CBlockInstance* pIgnored = AddSource("ignored");
    CBlockInstance* pChosen = AddSource("chosen");
    CBlockInstance* pSwitch = AddGeneric(CLSID_GenericInputSwitch, "inswitch",
                                         {{kInputSwitchMode, CParamValue(2)},
                                          {kInputSwitchNumInputs, CParamValue(2)},
                                          {kInputSwitchActiveInput, CParamValue(1)}});
    CBlockInstance* pSink = AddSink("sink");
    ASSERT_FALSE(HasFailure());
    LinkPins(pIgnored, 0, pSwitch, 0);
    LinkPins(pChosen, 0, pSwitch, 1);
    LinkPins(pSwitch, 0, pSink, 0);

    ASSERT_TRUE(Run());
    EXPECT_NE(pSwitch->GetScheduler(), pChosen->GetScheduler());
    EXPECT_EQ(pSink->GetScheduler(), pSwitch->GetScheduler());
    ASSERT_TRUE(WaitUntil([&] { return Block(pSink).CountExecutions() >= 30; }));
    Halt();

    // The chosen producer's values in order with none lost (the switch may join after its first
    // passes); the other producer's never appear as a repeat or a step back.
    EXPECT_TRUE(Consecutive(Received(pSink), 1.0));
    EXPECT_EQ(sink.Text().find("(Error)"), std::string::npos) << sink.Text();
}

}  // namespace
}  // namespace genpatch
