// The graphs that sample on a timer keep at most a million samples: a span (PlotTime or
// TimeWindow) and a sample time that would need more raise the sample time as either is set, at
// design time or while the patch runs, and the window samples at that period. The window sizes
// its rings as span / its sample time, and its sample time is the period of the timer it runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "graph_clsids.h"
#include "graph_host.h"
#include "zontara/datatypes/math.h"

namespace {

using graphtest::GraphHost;

constexpr int kSampleTime = 0;
constexpr int kLongestSpan = 86400000;

struct Case {
    const char* name;
    const CLSID* clsid;
    int inputs;
    int span;  // the parameter ID of PlotTime or TimeWindow
    const char* warning;
    bool running;  // the values set while the patch runs, else before Init
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SampleLimit : public ::testing::TestWithParam<Case> {};

TEST_P(SampleLimit, ATooLongSpanRaisesTheSampleTimeTheWindowSamplesAt) {
    const Case& c = GetParam();
    GraphHost host(*c.clsid);
    host.Connect();
    for (int i = 0; i < c.inputs; ++i)
        host.scheduler.SetInput(i, CLSID_DTScalar, gentest::ScalarInitData(true));
    auto run = [&host] {
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Start(), S_OK);
    };
    if (c.running) {
        run();
        EXPECT_EQ(host.scheduler.LastDelay(), 50u);
    }
    // 86400000 / 50 and then / 30 samples: each set is held to 86400000 / 1000000 + 1 ms.
    ASSERT_EQ(host.SetInt(c.span, kLongestSpan), S_OK);
    EXPECT_EQ(host.GetInt(kSampleTime), 87);
    ASSERT_EQ(host.SetInt(kSampleTime, 30), S_OK);
    EXPECT_EQ(host.GetInt(kSampleTime), 87);
    EXPECT_EQ(host.GetInt(c.span), kLongestSpan);
    EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL), std::vector<std::string>(2, c.warning));
    const auto calls = host.manager.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "NotifyParamChange 0"), 2);
    if (!c.running)
        run();
    ASSERT_NE(host.scheduler.RunningTimer(), 0u);
    EXPECT_EQ(host.scheduler.LastDelay(), 87u);
    EXPECT_LE(kLongestSpan / host.scheduler.LastDelay(), 1000000u);

    // Within the limit a sample time stays as set, without a word.
    host.manager.ClearMessages();
    ASSERT_EQ(host.SetInt(kSampleTime, 100), S_OK);
    EXPECT_EQ(host.GetInt(kSampleTime), 100);
    EXPECT_EQ(host.scheduler.LastDelay(), 100u);
    EXPECT_TRUE(host.manager.Texts(ZTRM_WARNING_LEVEL).empty());
    host.Stop();
    host.Done();
}

constexpr const char* kPlotWarning = "PlotTime/SampleTime too large, overriding SampleTime.\n";
constexpr const char* kWindowWarning = "TimeWindow/SampleTime too large, overriding SampleTime.\n";

INSTANTIATE_TEST_SUITE_P(
    Graphs, SampleLimit,
    ::testing::Values(Case{"XvsYAtDesignTime", &CLSID_XvsYGraph, 2, 6, kPlotWarning, false},
                      Case{"XvsYRunning", &CLSID_XvsYGraph, 2, 6, kPlotWarning, true},
                      Case{"XvsTimeAtDesignTime", &CLSID_XvsTimeGraph, 1, 1, kWindowWarning, false},
                      Case{"XvsTimeRunning", &CLSID_XvsTimeGraph, 1, 1, kWindowWarning, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
