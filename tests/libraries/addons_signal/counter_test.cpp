// Counter: its three modes with integer and real output, counting down when Step has to change
// its sign, the Start/Stop and Reset commands with the label that names the next action, and the
// counter type changed at a halted end.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "addons_ids.h"
#include "signal_host.h"

namespace {

using signaltest::SignalHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kStartStop, kReset, kType, kOutputType, kBeginning, kEnd, kStep, kAutoStart };
enum { kLimited, kUnlimited, kCircular };

constexpr std::optional<double> kNone = std::nullopt;

// The counts of `n` executions (none: invalid).
std::vector<std::optional<double>> CountsOf(SignalHost& counter, int n) {
    std::vector<std::optional<double>> counts;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(counter.Execute(), S_OK);
        counts.push_back(counter.ScalarValid() ? std::optional<double>(counter.ScalarOut())
                                               : kNone);
    }
    return counts;
}

std::vector<std::optional<double>> Counts(std::initializer_list<double> values) {
    return {values.begin(), values.end()};
}

struct ModeCase {
    const char* what;
    int type;
    bool real;
    double beginning, end, step;
    std::vector<std::optional<double>> counts;
    const char* label;  // of parameter 0 afterwards
};

TEST(Counter, Modes) {
    const ModeCase cases[] = {
        {"limited, the defaults", kLimited, false, 0, 10, 1,
         Counts({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10}), "Start"},
        {"circular", kCircular, false, 0, 3, 1, Counts({0, 1, 2, 3, 0, 1, 2, 3, 0}), "Stop"},
        {"unlimited", kUnlimited, false, 0, 3, 1, Counts({0, 1, 2, 3, 4, 5, 6}), "Stop"},
        {"limited real", kLimited, true, 0.5, 1.2, 0.25, Counts({0.5, 0.75, 1.0, 1.2, 1.2}),
         "Start"},
        {"circular real", kCircular, true, -1, -0.5, 0.3, Counts({-1, -0.7, -1, -0.7}), "Stop"},
        {"integer parts of real settings", kLimited, false, 1.9, 5.5, 2.5, Counts({1, 3, 5, 5}),
         "Start"},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SignalHost counter(CLSID_AddOnsCounter);
        ASSERT_EQ(counter.SetInt(kType, c.type), S_OK);
        ASSERT_EQ(counter.SetInt(kOutputType, c.real ? 1 : 0), S_OK);
        ASSERT_EQ(counter.SetDouble(kBeginning, c.beginning), S_OK);
        ASSERT_EQ(counter.SetDouble(kEnd, c.end), S_OK);
        ASSERT_EQ(counter.SetDouble(kStep, c.step), S_OK);
        ASSERT_EQ(counter.Init(), S_OK);
        EXPECT_EQ(counter.ScalarReal(), c.real);
        EXPECT_EQ(counter.ParamName(kStartStop), "Start");
        EXPECT_EQ(CountsOf(counter, 2), (std::vector<std::optional<double>>{kNone, kNone}));
        ASSERT_EQ(counter.Command(kStartStop), S_OK);
        EXPECT_EQ(counter.ParamName(kStartStop), "Stop");
        const auto counts = CountsOf(counter, static_cast<int>(c.counts.size()));
        ASSERT_EQ(counts.size(), c.counts.size());
        for (std::size_t i = 0; i < counts.size(); ++i) {
            ASSERT_EQ(counts[i].has_value(), c.counts[i].has_value()) << i;
            EXPECT_NEAR(*counts[i], *c.counts[i], 1e-12) << i;
        }
        EXPECT_EQ(counter.ParamName(kStartStop), c.label);
        EXPECT_EQ(counter.scheduler.OpenLocks(), 0);
    }
}

TEST(Counter, StepTakesTheSignOfTheRange) {
    SignalHost counter(CLSID_AddOnsCounter);
    counter.SetDouble(kBeginning, 10);
    counter.SetDouble(kEnd, 0);
    counter.TakeCalls();
    ASSERT_EQ(counter.SetDouble(kStep, 2), S_OK);
    EXPECT_EQ(counter.TakeTexts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{"CCounter::SetParam -- Step is positive but End < "
                                       "Beginning: the sign of Step will be changed.\n"});
    EXPECT_EQ(counter.TakeCalls(), std::vector<std::string>{"NotifyParamChange 6"});
    ZTR_PARAM_VALUE step{};
    ASSERT_EQ(counter.block()->GetParam(kStep, &step), S_OK);
    EXPECT_DOUBLE_EQ(step.value.d, -2.0);
    ASSERT_EQ(counter.Init(), S_OK);
    counter.Command(kStartStop);
    EXPECT_EQ(CountsOf(counter, 8), Counts({10, 8, 6, 4, 2, 0, 0, 0}));
    // And back: a negative step over a rising range.
    counter.SetDouble(kEnd, 20);
    counter.SetDouble(kStep, -3);
    EXPECT_EQ(counter.TakeTexts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{"CCounter::SetParam -- Step is negative but End > "
                                       "Beginning: the sign of Step will be changed.\n"});
    ASSERT_EQ(counter.block()->GetParam(kStep, &step), S_OK);
    EXPECT_DOUBLE_EQ(step.value.d, 3.0);
}

TEST(Counter, IntegerOutputWarnsOfFractions) {
    SignalHost counter(CLSID_AddOnsCounter);
    counter.SetDouble(kBeginning, 1.5);
    counter.SetDouble(kEnd, 7.25);
    counter.SetDouble(kStep, 0.5);
    EXPECT_EQ(counter.TakeTexts(ZTRM_WARNING_LEVEL),
              (std::vector<std::string>{
                  "CCounter::SetParam -- The type of the output is integer but the Beginning "
                  "parameter is float: only the integer part will be considered.\n",
                  "CCounter::SetParam -- The type of the output is integer but the End parameter "
                  "is float: only the integer part will be considered.\n",
                  "CCounter::SetParam -- The type of the output is integer but the Step parameter "
                  "is float: only the integer part will be considered.\n"}));
    counter.SetInt(kOutputType, 1);
    counter.SetDouble(kStep, 0.75);
    EXPECT_TRUE(counter.TakeTexts(ZTRM_WARNING_LEVEL).empty());
}

TEST(Counter, StartStopAndReset) {
    SignalHost counter(CLSID_AddOnsCounter);
    counter.SetDouble(kEnd, 2);
    ASSERT_EQ(counter.Init(), S_OK);
    counter.Command(kStartStop);
    EXPECT_EQ(CountsOf(counter, 2), Counts({0, 1}));
    // Halted: the count stays where it was.
    counter.Command(kStartStop);
    EXPECT_EQ(counter.ParamName(kStartStop), "Start");
    EXPECT_EQ(CountsOf(counter, 2), Counts({2, 2}));
    counter.Command(kStartStop);
    EXPECT_EQ(counter.ParamName(kStartStop), "Stop");
    EXPECT_EQ(CountsOf(counter, 3), Counts({2, 2, 2}));  // the end: halted at 2
    EXPECT_EQ(counter.ParamName(kStartStop), "Start");
    // Starting again from a limited end begins anew.
    counter.Command(kStartStop);
    EXPECT_EQ(CountsOf(counter, 2), Counts({0, 1}));
    // Reset without automatic start stops; with it, counts on from the beginning.
    counter.Command(kReset);
    EXPECT_EQ(counter.ParamName(kStartStop), "Start");
    EXPECT_EQ(CountsOf(counter, 1), (std::vector<std::optional<double>>{kNone}));
    counter.SetInt(kAutoStart, 1);
    counter.Command(kReset);
    EXPECT_EQ(counter.ParamName(kStartStop), "Stop");
    EXPECT_EQ(CountsOf(counter, 3), Counts({0, 1, 2}));
    EXPECT_EQ(counter.GetInt(kAutoStart), 1);
}

TEST(Counter, TypeChangedAtAHaltedEnd) {
    SignalHost counter(CLSID_AddOnsCounter);
    counter.SetDouble(kEnd, 1);
    ASSERT_EQ(counter.Init(), S_OK);
    counter.Command(kStartStop);
    EXPECT_EQ(CountsOf(counter, 3), Counts({0, 1, 1}));
    counter.TakeCalls();
    // Circular: resumes from its end.
    ASSERT_EQ(counter.SetInt(kType, kCircular), S_OK);
    EXPECT_EQ(counter.ParamName(kStartStop), "Stop");
    EXPECT_EQ(CountsOf(counter, 3), Counts({1, 0, 1}));
    // Back to limited, halted at the end again; then unlimited: End is disabled and it goes on.
    counter.SetInt(kType, kLimited);
    EXPECT_EQ(CountsOf(counter, 2), Counts({0, 1}));
    counter.Execute();
    EXPECT_EQ(counter.ParamName(kStartStop), "Start");
    counter.TakeCalls();
    ASSERT_EQ(counter.SetInt(kType, kUnlimited), S_OK);
    const auto calls = counter.TakeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "EnableParam 5 0"), calls.end());
    EXPECT_EQ(counter.ParamName(kStartStop), "Stop");
    EXPECT_EQ(CountsOf(counter, 3), Counts({1, 2, 3}));
    counter.SetInt(kType, kLimited);
    EXPECT_EQ(counter.TakeCalls(), std::vector<std::string>{"EnableParam 5 1"});
}

}  // namespace
