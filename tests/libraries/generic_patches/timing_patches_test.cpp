// The bang and timing blocks on real scheduler threads: every periodic bang counted once, and
// values held by the time delay coming out in the order they went in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdint>

#include "generic_clsids.h"
#include "generic_patch_fixture.h"
#include "patch_expect.h"

namespace genpatch {
namespace {

constexpr int kPeriodicBangPeriod = 0;
constexpr int kTimingInfoType = 0;
constexpr int kTimingInfoCounter = 3;
constexpr int kTimeDelayDelay = 0;
constexpr int kTimeDelayLoseAfterMax = 1;

// The counter is an integer scalar, which the test sink reads as a double: the integer is the low
// half of those bits.
std::vector<double> IntegersOf(const std::vector<double>& raw) {
    std::vector<double> values;
    for (double dRaw : raw)
        values.push_back(static_cast<int32_t>(std::bit_cast<uint64_t>(dRaw) & 0xFFFFFFFFu));
    return values;
}

using TimingPatchTest = GenericPatchTest;

TEST_F(TimingPatchTest, PeriodicBangIsCountedOncePerPeriod) {
    CBlockInstance* pBang =
        AddGeneric(CLSID_GenericPeriodicBang, "bang", {{kPeriodicBangPeriod, CParamValue(2)}});
    CBlockInstance* pCounter = AddGeneric(CLSID_GenericTimingInfo, "counter",
                                          {{kTimingInfoType, CParamValue(kTimingInfoCounter)}});
    CBlockInstance* pSink = AddSink("sink");
    ASSERT_FALSE(HasFailure());
    LinkPins(pBang, 0, pCounter, 0);
    LinkPins(pCounter, 0, pSink, 0);

    ASSERT_TRUE(Run());
    EXPECT_EQ(pSink->GetScheduler(), pBang->GetScheduler());
    ASSERT_TRUE(WaitUntil([&] { return Block(pSink).CountExecutions() >= 15; }));
    Halt();

    // The channel's counter of the bang output, seen once per bang: no bang lost or doubled.
    const std::vector<double> counts = IntegersOf(Received(pSink));
    EXPECT_LE(counts.front(), 1.0);
    EXPECT_TRUE(Consecutive(counts, 0.0));
    EXPECT_EQ(sink.Text().find("(Error)"), std::string::npos) << sink.Text();
}

class TimeDelayPatchTest : public GenericPatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(TimeDelayPatchTest, DelayedValuesLeaveInArrivalOrder) {
    CBlockInstance* pSource = AddSource("source");
    CBlockInstance* pDelay = AddGeneric(
        CLSID_GenericTimeDelay, "delay",
        {{kTimeDelayDelay, CParamValue(GetParam())}, {kTimeDelayLoseAfterMax, CParamValue(0)}});
    CBlockInstance* pSink = AddSink("sink");
    ASSERT_FALSE(HasFailure());
    LinkPins(pSource, 0, pDelay, 0);
    LinkPins(pDelay, 0, pSink, 0);

    ASSERT_TRUE(Run());
    EXPECT_NE(pDelay->GetScheduler(), pSource->GetScheduler());
    EXPECT_EQ(pSink->GetScheduler(), pDelay->GetScheduler());
    ASSERT_TRUE(WaitUntil([&] { return Block(pSink).CountExecutions() >= 30; }));
    Halt();

    // Held values are never dropped (no maximum delay), so all arrive, in order, each once.
    const std::vector<double> received = Received(pSink);
    ASSERT_EQ(received.front(), 1.0);
    EXPECT_TRUE(Consecutive(received, 1.0));
    EXPECT_LE(received.size(), Block(pSource).CountExecutions());
}

INSTANTIATE_TEST_SUITE_P(Delays, TimeDelayPatchTest, ::testing::Values(0, 5, 25));

// A steady stream, as a sound buffer every 40 ms, into a delay much longer than its period: the
// first value comes out at its due time, not one whole delay later. The bound is loose; only a
// wake that was lost shows beyond it.
TEST_F(TimingPatchTest, TimeDelayFedEveryFortyMillisecondsOutputsOnTime) {
    using Clock = std::chrono::steady_clock;
    constexpr int kPeriod = 40;
    constexpr auto kDelay = std::chrono::milliseconds(400);
    CBlockInstance* pBang = AddGeneric(CLSID_GenericPeriodicBang, "bang",
                                       {{kPeriodicBangPeriod, CParamValue(kPeriod)}});
    CBlockInstance* pCounter = AddGeneric(CLSID_GenericTimingInfo, "counter",
                                          {{kTimingInfoType, CParamValue(kTimingInfoCounter)}});
    CBlockInstance* pDelay =
        AddGeneric(CLSID_GenericTimeDelay, "delay",
                   {{kTimeDelayDelay, CParamValue(static_cast<int>(kDelay.count()))}});
    CBlockInstance* pSink = AddSink("sink");
    ASSERT_FALSE(HasFailure());
    LinkPins(pBang, 0, pCounter, 0);
    LinkPins(pCounter, 0, pDelay, 0);
    LinkPins(pDelay, 0, pSink, 0);

    const Clock::time_point before = Clock::now();
    ASSERT_TRUE(Run());
    const Clock::time_point started = Clock::now();
    ASSERT_TRUE(WaitUntil([&] { return Block(pSink).CountExecutions() >= 1; }));
    const Clock::time_point out = Clock::now();
    Halt();

    EXPECT_GE(out - before, kDelay - std::chrono::milliseconds(20));
    EXPECT_LT(out - started, kDelay * 3 / 2)
        << std::chrono::duration_cast<std::chrono::milliseconds>(out - started).count() << " ms";
    EXPECT_EQ(sink.Text().find("(Error)"), std::string::npos) << sink.Text();
}

}  // namespace
}  // namespace genpatch
