// The X-versus-time graph: its sampling timer, the trace it shows, pausing while deactivated and
// the ratio rule of its time window.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>

#include "graph_clsids.h"
#include "graph_host.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/math_pins.h"

namespace {

using graphtest::GraphHost;

enum { kSampleTime = 0, kTimeWindow = 1, kWrapAround = 2, kMinRange = 4, kClear = 23 };

IDTScalar* AsScalar(IZontaraDatatype* object) {
    void* typed = nullptr;
    object->QueryInterface(IID_IDTScalar, &typed);
    auto* scalar = static_cast<IDTScalar*>(typed);
    scalar->Release();
    return scalar;
}

int Yellow(const QImage& image) {
    int count = 0;
    for (int r = 0; r < image.height(); ++r)
        for (int c = 0; c < image.width(); ++c)
            count += image.pixel(c, r) == qRgb(255, 255, 0) ? 1 : 0;
    return count;
}

class TimeGraph : public ::testing::Test {
protected:
    void Run() {
        host.Connect();
        in = AsScalar(host.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(true)));
        ASSERT_EQ(host.Init(), S_OK);
        window = graphtest::GraphWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(host.Start(), S_OK);
    }
    void Sample(double value) {
        in->SetDoubleValue(value);
        in->SetValidFlag(TRUE);
        ASSERT_EQ(host.Execute(), S_OK);
        ASSERT_TRUE(host.scheduler.Fire());
    }
    void TearDown() override {
        host.Stop();
        host.Done();
    }

    GraphHost host{CLSID_XvsTimeGraph};
    IDTScalar* in = nullptr;
    QWidget* window = nullptr;
};

TEST_F(TimeGraph, StartRunsAPeriodicTimerOfTheSampleTimeAndStopEndsIt) {
    Run();
    const auto calls = host.scheduler.record.Entries();
    ASSERT_FALSE(calls.empty());
    bool found = false;
    for (const auto& call : calls) {
        if (call.name == "SetMultimediaTimer") {
            EXPECT_EQ(call.args, (std::vector<std::string>{"50", "1", "1", "50"}));
            found = true;
        }
    }
    EXPECT_TRUE(found);
    ASSERT_EQ(host.Stop(), S_OK);
    EXPECT_EQ(host.scheduler.RunningTimer(), 0u);
    // A new sample time while the timer runs restarts it with the new period.
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.SetInt(kSampleTime, 100), S_OK);
    EXPECT_NE(host.scheduler.RunningTimer(), 0u);
    EXPECT_EQ(host.scheduler.LastDelay(), 100u);
}

// A sine sampled at every tick draws a trace from the left edge that reaches the right edge
// once the 101 samples are held; samples before the first execution are gaps.
TEST_F(TimeGraph, ASineAgainstTimeFillsTheWindowFromTheLeft) {
    Run();
    ASSERT_TRUE(host.scheduler.Fire(3));
    for (int i = 0; i < 50; ++i)
        Sample(80 * std::sin(2 * 3.14159265358979 * i / 25.0));
    const QImage half = graphtest::Grab(window);
    graphtest::SaveShot(half, "graph_time_window_half");
    int rightmost = 0;
    for (int r = 0; r < half.height(); ++r)
        for (int c = 0; c < half.width(); ++c)
            if (half.pixel(c, r) == qRgb(255, 255, 0))
                rightmost = std::max(rightmost, c);
    EXPECT_GT(rightmost, 150);
    EXPECT_LT(rightmost, 220);
    for (int i = 50; i < 150; ++i)
        Sample(80 * std::sin(2 * 3.14159265358979 * i / 25.0));
    const QImage full = graphtest::Grab(window);
    graphtest::SaveShot(full, "graph_time_window");
    EXPECT_GT(Yellow(full), Yellow(half));
}

// Deactivating the running block hides the window and ignores the ticks; activating shows it
// and sampling goes on.
TEST_F(TimeGraph, DeactivatingWhileRunningPausesSampling) {
    Run();
    for (int i = 0; i < 20; ++i)
        Sample(50);
    const QImage before = graphtest::Grab(window);
    ASSERT_EQ(host.block()->OnActivationChange(FALSE), S_OK);
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    for (int i = 0; i < 20; ++i)
        Sample(-50);
    EXPECT_EQ(graphtest::Grab(window), before);
    ASSERT_EQ(host.block()->OnActivationChange(TRUE), S_OK);
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    Sample(-50);
    Sample(-50);
    EXPECT_NE(graphtest::Grab(window), before);
}

TEST_F(TimeGraph, ClearEmptiesTheTrace) {
    Run();
    for (int i = 0; i < 20; ++i)
        Sample(50);
    EXPECT_GT(Yellow(graphtest::Grab(window)), 0);
    ASSERT_EQ(host.Command(kClear), S_OK);
    EXPECT_EQ(Yellow(graphtest::Grab(window)), 0);
}

TEST(TimeGraphParams, ATimeWindowOfTooManySamplesRaisesTheSampleTime) {
    GraphHost host(CLSID_XvsTimeGraph);
    host.Connect();
    ASSERT_EQ(host.SetInt(kTimeWindow, 86400000), S_OK);
    EXPECT_EQ(host.GetInt(kSampleTime), 87);
    EXPECT_EQ(
        host.manager.Texts(ZTRM_WARNING_LEVEL),
        std::vector<std::string>{"TimeWindow/SampleTime too large, overriding SampleTime.\n"});
    const auto calls = host.manager.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "NotifyParamChange 0"), calls.end());
    host.manager.ClearMessages();
    ASSERT_EQ(host.SetInt(kTimeWindow, 5000), S_OK);
    EXPECT_EQ(host.GetInt(kSampleTime), 87);
    EXPECT_TRUE(host.manager.Texts(ZTRM_WARNING_LEVEL).empty());
}

TEST(TimeGraphParams, DefaultsAndCommandsReadAsDeclared) {
    GraphHost host(CLSID_XvsTimeGraph);
    EXPECT_EQ(host.GetInt(kSampleTime), 50);
    EXPECT_EQ(host.GetInt(kTimeWindow), 5000);
    EXPECT_EQ(host.GetDouble(kMinRange), -100.0);
    EXPECT_EQ(host.GetText(15), "Time (ms)");
    ZTR_PARAM_VALUE v{};
    for (int command : {9, 10, 14, 17, 18, 23, 26, 27})
        EXPECT_EQ(host.block()->GetParam(command, &v), E_FAIL) << command;
}

}  // namespace
