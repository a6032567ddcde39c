// Hysteresis over sequences of inputs: its first-sample rule, the crossings of either threshold,
// the levels beyond both, integer inputs, and levels and thresholds changed while it runs.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "addons_ids.h"
#include "signal_host.h"

namespace {

using signaltest::SignalHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kUpward, kDownward, kOutputLow, kOutputHigh };

constexpr std::optional<double> kNone = std::nullopt;

struct SequenceCase {
    const char* what;
    double upward, downward;
    bool realInput;
    std::vector<double> inputs;
    std::vector<std::optional<double>> outputs;  // none: invalid
};

TEST(Hysteresis, Sequences) {
    const SequenceCase cases[] = {
        {"between the thresholds first", 0.3, 0.6, true, {0.5, 0.5, 0.7}, {kNone, kNone, 1.0}},
        {"low first, then rising through Upward", 0.3, 0.6, true, {0.2, 0.4, 0.5}, {0, 1, 1}},
        {"high first, then falling through Downward", 0.3, 0.6, true, {0.7, 0.5, 0.4}, {1, 0, 0}},
        {"beyond both", 0.3, 0.6, true, {0.9, 0.1, 0.65, 0.25}, {1, 0, 1, 0}},
        {"Upward above Downward keeps its level in between",
         0.6,
         0.3,
         true,
         {0.5, 0.7, 0.5, 0.4, 0.2, 0.5},
         {0, 1, 1, 1, 0, 0}},
        {"integer inputs", 3, 6, false, {1, 4, 7, 5, 2}, {0, 1, 1, 0, 0}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        SignalHost block(CLSID_AddOnsHysteresis);
        block.SetDouble(kUpward, c.upward);
        block.SetDouble(kDownward, c.downward);
        block.FeedScalar(0, c.realInput);
        ASSERT_EQ(block.Init(), S_OK);
        for (std::size_t i = 0; i < c.inputs.size(); ++i) {
            ASSERT_EQ(block.Step(c.inputs[i]), S_OK);
            EXPECT_EQ(block.ScalarValid(), c.outputs[i].has_value()) << "input " << i;
            if (c.outputs[i].has_value()) {
                EXPECT_DOUBLE_EQ(block.ScalarOut(), *c.outputs[i]) << "input " << i;
            }
        }
        EXPECT_EQ(block.scheduler.OpenLocks(), 0);
    }
}

TEST(Hysteresis, LevelsAndThresholdsChangedWhileRunning) {
    SignalHost block(CLSID_AddOnsHysteresis);
    block.FeedScalar(0, true);
    ASSERT_EQ(block.Init(), S_OK);
    block.Step(0.7);
    EXPECT_DOUBLE_EQ(block.ScalarOut(), 1.0);
    // The high level changes the next output at once; the low one waits for its level.
    block.SetDouble(kOutputHigh, 5.0);
    block.SetDouble(kOutputLow, -5.0);
    block.Step(0.5);
    EXPECT_DOUBLE_EQ(block.ScalarOut(), -5.0);
    block.Step(0.45);
    EXPECT_DOUBLE_EQ(block.ScalarOut(), -5.0);
    // A new threshold starts over with the first-sample rule: 0.45 lies between them.
    block.SetDouble(kDownward, 0.5);
    block.Step(0.45);
    EXPECT_FALSE(block.ScalarValid());
    block.Step(0.55);
    EXPECT_DOUBLE_EQ(block.ScalarOut(), 5.0);
    // An invalid input stays invalid and is not remembered: 0.45 falls from 0.55 through the
    // downward threshold (from 0.1 it would have risen through the upward one).
    block.Step(0.1, false);
    EXPECT_FALSE(block.ScalarValid());
    block.Step(0.45);
    EXPECT_DOUBLE_EQ(block.ScalarOut(), -5.0);
}

TEST(Hysteresis, IntegerOutputIsTheLevelTruncated) {
    SignalHost block(CLSID_AddOnsHysteresis);
    block.SetDouble(kOutputHigh, 0.6);
    block.SetDouble(kOutputLow, -2.7);
    block.FeedScalar(0, false);
    ASSERT_EQ(block.Init(), S_OK);
    block.Step(1);
    EXPECT_FALSE(block.ScalarReal());
    EXPECT_EQ(block.ScalarOut(), 0.0);
    block.Step(0);
    EXPECT_EQ(block.ScalarOut(), -2.0);
}

}  // namespace
