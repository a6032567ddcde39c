#include <gtest/gtest.h>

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

// A time delay on a string input with the clock at `start`, initialised and started.
class TimeDelayTest : public ::testing::Test {
protected:
    void Begin(DWORD start, int delay, bool loseAfterMax = true, int maxDelay = 10000) {
        host.Connect();
        host.scheduler.SetInput(0, CLSID_DTString);
        ASSERT_EQ(host.SetInt(0, delay), S_OK);
        ASSERT_EQ(host.SetInt(1, loseAfterMax ? 1 : 0), S_OK);
        ASSERT_EQ(host.SetInt(2, maxDelay), S_OK);
        host.scheduler.systemTime = start;
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_TRUE(host.scheduler.HasCallback(0));
        ASSERT_EQ(host.Start(), S_OK);
    }
    void DeliverAt(DWORD time, const std::string& text) {
        host.scheduler.systemTime = time;
        host.scheduler.DeliverText(0, text);
    }
    void PassAt(DWORD time) {
        host.scheduler.systemTime = time;
        ASSERT_EQ(host.Execute(), S_OK);
    }
    void TearDown() override {
        host.Stop();
        host.Done();
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }

    FlowHost host{CLSID_GenericTimeDelay};
};

TEST_F(TimeDelayTest, OutputsEachValueItsDelayAfterArrivalOnePerPass) {
    Begin(0, 100);
    DeliverAt(0, "a");
    DeliverAt(10, "b");
    DeliverAt(20, "c");
    PassAt(100);
    PassAt(105);
    EXPECT_EQ(host.Texts(0), (std::vector<std::string>{"a"}));
    PassAt(110);
    PassAt(120);
    EXPECT_EQ(host.Texts(0), (std::vector<std::string>{"a", "b", "c"}));
    // First wake, the wake brought forward by the first value, then the time to the next due
    // value after each pass, and the idle wake once nothing is pending.
    EXPECT_EQ(host.scheduler.PollingTimes(), (std::vector<DWORD>{10000, 100, 10, 5, 10, 5000}));
}

// The scheduler is held up until 165 ms: "a" and "b" are then more than 50 ms late.
class TimeDelayLateness : public TimeDelayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TimeDelayLateness, LosesValuesPastTheMaximumDelayOnlyWhenAsked) {
    bool lose = GetParam();
    Begin(0, 100, lose, 50);
    DeliverAt(0, "a");
    DeliverAt(10, "b");
    DeliverAt(20, "c");
    for (DWORD time : {165u, 166u, 167u}) {
        PassAt(time);
    }
    std::vector<std::string> expected =
        lose ? std::vector<std::string>{"c"} : std::vector<std::string>{"a", "b", "c"};
    EXPECT_EQ(host.Texts(0), expected);
}

INSTANTIATE_TEST_SUITE_P(LoseAfterMaxDelay, TimeDelayLateness, ::testing::Bool());

TEST_F(TimeDelayTest, ValueDueAfterTheClockWrapsComesOutThen) {
    const DWORD start = 0xFFFFFFFFu - 49u;  // 50 ms before the wrap
    Begin(start, 100);
    DeliverAt(start, "wrapped");
    PassAt(0xFFFFFFFFu);
    PassAt(49);
    EXPECT_TRUE(host.Texts(0).empty());
    PassAt(50);
    EXPECT_EQ(host.Texts(0), (std::vector<std::string>{"wrapped"}));
    EXPECT_EQ(host.scheduler.PollingTimes(), (std::vector<DWORD>{10000, 100, 51, 1, 5000}));
}

TEST_F(TimeDelayTest, StopDropsThePendingValues) {
    Begin(0, 100);
    DeliverAt(0, "a");
    ASSERT_EQ(host.Stop(), S_OK);
    PassAt(100);
    EXPECT_TRUE(host.Texts(0).empty());
}

TEST_F(TimeDelayTest, NewDelayAppliesToLaterValues) {
    Begin(0, 100);
    DeliverAt(0, "slow");
    ASSERT_EQ(host.SetInt(0, 10), S_OK);
    EXPECT_EQ(host.GetInt(0), 10);
    DeliverAt(5, "fast");
    PassAt(15);
    PassAt(100);
    EXPECT_EQ(host.Texts(0), (std::vector<std::string>{"fast", "slow"}));
}

// Runs a timing-info block of `type` over inputs with the given time stamps and counters.
class TimingInfoTest : public ::testing::Test {
protected:
    void Begin(int type) {
        host.Connect();
        host.scheduler.SetInput(0, CLSID_DTString);
        ASSERT_EQ(host.SetInt(0, type), S_OK);
        host.scheduler.systemTime = 0;
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Start(), S_OK);
    }
    IDTScalar* Pass(DWORD timeStamp, DWORD counter) {
        host.scheduler.SetInputStamp(0, counter, timeStamp);
        EXPECT_EQ(host.Execute(), S_OK);
        IDTScalar* scalar = nullptr;
        IZontaraDatatype* output = host.scheduler.Output(0);
        EXPECT_NE(output, nullptr);
        if (output != nullptr &&
            SUCCEEDED(output->QueryInterface(IID_IDTScalar, reinterpret_cast<void**>(&scalar)))) {
            scalar->Release();  // the scheduler keeps the object
        }
        return scalar;
    }
    int IntPass(DWORD timeStamp, DWORD counter) {
        int value = -1;
        IDTScalar* scalar = Pass(timeStamp, counter);
        if (scalar != nullptr) {
            scalar->GetIntValue(&value);
        }
        return value;
    }

    FlowHost host{CLSID_GenericTimingInfo};
};

TEST_F(TimingInfoTest, FramesPerSecondFromTheStampInterval) {
    Begin(2);
    EXPECT_EQ(host.scheduler.OutputInitData(0), gentest::ScalarInitData(true));
    std::vector<double> rates;
    for (DWORD stamp : {40u, 80u, 80u}) {
        double rate = 0;
        IDTScalar* scalar = Pass(stamp, 0);
        ASSERT_NE(scalar, nullptr);
        scalar->GetDoubleValue(&rate);
        rates.push_back(rate);
    }
    EXPECT_EQ(rates, (std::vector<double>{25.0, 25.0, 1000.0}));
}

struct IntegerReport {
    const char* name;
    int type;
    std::vector<int> expected;  // for stamps 40, 100, 90 with counters 7, 8, 9
};

class TimingInfoReports : public TimingInfoTest,
                          public ::testing::WithParamInterface<IntegerReport> {};

TEST_P(TimingInfoReports, IntegerReports) {
    const IntegerReport& c = GetParam();
    Begin(c.type);
    EXPECT_EQ(host.scheduler.OutputInitData(0), gentest::ScalarInitData(false));
    std::vector<int> values;
    values.push_back(IntPass(40, 7));
    values.push_back(IntPass(100, 8));
    values.push_back(IntPass(90, 9));
    EXPECT_EQ(values, c.expected);
}

INSTANTIATE_TEST_SUITE_P(All, TimingInfoReports,
                         ::testing::Values(IntegerReport{"DeltaT", 0, {40, 60, 10}},
                                           IntegerReport{"TimeStamp", 1, {40, 100, 90}},
                                           IntegerReport{"Counter", 3, {7, 8, 9}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(TimingInfo, TypeOutsideTheListIsRefused) {
    FlowHost host(CLSID_GenericTimingInfo);
    host.Connect();
    EXPECT_EQ(host.SetInt(0, 4), E_FAIL);
    EXPECT_EQ(host.SetInt(0, -1), E_FAIL);
    EXPECT_EQ(host.GetInt(0), 0);
    ASSERT_EQ(host.SetInt(0, 3), S_OK);
    EXPECT_EQ(host.manager.Calls().back(), "SetIcon 3");
}

TEST(PeriodicBang, PeriodChangeReachesTheRunningScheduler) {
    FlowHost host(CLSID_GenericPeriodicBang);
    EXPECT_EQ(host.Info()->dwExecutionFlags, ZTREF_ACTIVE_POLLING);
    ASSERT_EQ(host.SetInt(0, 40), S_OK);  // not connected yet: only stored
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.SetInt(0, 100), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.PollingTimes(), (std::vector<DWORD>{40, 100}));
    EXPECT_EQ(host.scheduler.Published(0).size(), 2u);
    EXPECT_EQ(host.scheduler.OutputClass(0), CLSID_DTBang);
}

TEST(AsyncBang, CommandWakesTheBlockWhichPublishesABang) {
    FlowHost host(CLSID_GenericAsyncBang);
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_FALSE(host.scheduler.TakeWake());
    ASSERT_EQ(host.Command(0), S_OK);
    ASSERT_EQ(host.Command(0), S_OK);  // two commands before the pass: one wake
    EXPECT_EQ(host.RunWoken(), 1);
    EXPECT_EQ(host.scheduler.Published(0).size(), 1u);
    EXPECT_EQ(host.Command(1), E_FAIL);
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block()->GetParam(0, &value), E_FAIL);
    ASSERT_EQ(host.Done(), S_OK);
}

}  // namespace
