// ProgressiveVector and ProgressiveVectorSync: the variant each class id makes, the vector's
// shape and numbers, a new starting number while running, and the polling period.
#include <gtest/gtest.h>

#include <algorithm>

#include "addons_ids.h"
#include "signal_host.h"

namespace {

using signaltest::Matrix;
using signaltest::SignalHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kPeriod, kDimension, kStart, kRowVector };

TEST(ProgressiveVector, TheClassIdPicksTheVariant) {
    SignalHost polling(CLSID_AddOnsProgressiveVector);
    EXPECT_EQ(polling.Info()->dwExecutionFlags, ZTREF_ACTIVE_POLLING);
    EXPECT_EQ(polling.Info()->iNumInputs, 0);
    EXPECT_EQ(polling.ParamName(kPeriod), "Period");
    EXPECT_EQ(polling.GetInt(kPeriod), 100);
    SignalHost sync(CLSID_AddOnsProgressiveVectorSync);
    EXPECT_EQ(sync.Info()->dwExecutionFlags, ZTREF_PASSIVE);
    EXPECT_EQ(sync.Info()->iNumInputs, 1);
    EXPECT_EQ(sync.Info()->pInput[0].dwFlags, 3u);
    EXPECT_EQ(sync.Info()->iNumParams, 4);
    EXPECT_EQ(sync.ParamName(kPeriod), "");
    EXPECT_EQ(sync.ParamName(kDimension), "Dimension");
}

struct VectorCase {
    const CLSID* clsid;
    int dimension, start;
    bool row;
    Matrix expected;
};

TEST(ProgressiveVector, OutputsTheNumbersFromTheStart) {
    const VectorCase cases[] = {
        {&CLSID_AddOnsProgressiveVector, 4, 3, false, {false, 4, 1, {3, 4, 5, 6}, true}},
        {&CLSID_AddOnsProgressiveVector, 4, 3, true, {false, 1, 4, {3, 4, 5, 6}, true}},
        {&CLSID_AddOnsProgressiveVectorSync, 3, -1, false, {false, 3, 1, {-1, 0, 1}, true}},
        {&CLSID_AddOnsProgressiveVectorSync, 1, 7, true, {false, 1, 1, {7}, true}},
    };
    for (const VectorCase& c : cases) {
        SignalHost block(*c.clsid);
        block.SetInt(kDimension, c.dimension);
        block.SetInt(kStart, c.start);
        block.SetInt(kRowVector, c.row ? 1 : 0);
        block.FeedScalar(0, true);
        ASSERT_EQ(block.Init(), S_OK);
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(block.Execute(), S_OK);
            const Matrix out = block.MatrixOut();
            EXPECT_EQ(out.real, c.expected.real);
            EXPECT_EQ(out.rows, c.expected.rows);
            EXPECT_EQ(out.columns, c.expected.columns);
            EXPECT_EQ(out.entries, c.expected.entries);
            EXPECT_TRUE(out.valid);
        }
        EXPECT_EQ(block.scheduler.Published(0).size(), 2u);
        EXPECT_EQ(block.scheduler.OpenLocks(), 0);
    }
}

TEST(ProgressiveVector, NewStartWhileRunningAndThePeriod) {
    SignalHost block(CLSID_AddOnsProgressiveVector);
    block.SetInt(kDimension, 3);
    block.SetInt(kPeriod, 40);
    ASSERT_EQ(block.Init(), S_OK);
    block.SetInt(kStart, 10);
    ASSERT_EQ(block.Execute(), S_OK);
    EXPECT_EQ(block.MatrixOut().entries, (std::vector<double>{10, 11, 12}));
    block.SetInt(kPeriod, 25);
    // At each new period (the block is connected) and at Init.
    std::vector<std::string> polls;
    for (const blockhost::HostCall& call : block.scheduler.record.Entries()) {
        if (call.name == "SetPollingTime") {
            polls.push_back(call.args.at(0));
        }
    }
    EXPECT_EQ(polls, (std::vector<std::string>{"40", "40", "25"}));
}

}  // namespace
