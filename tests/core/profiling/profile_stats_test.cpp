// The profiling records: figures from known samples, their conversion to microseconds and the
// report texts.
#include "zontara/core/profile_stats.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/thread.h"
#include "zontara/core/engine_clock.h"

namespace {

// Each test states the counter frequency its figures assume.
class ProfileStatsTest : public testing::Test {
protected:
    ~ProfileStatsTest() override { SetPerformanceFrequency(0); }
};

// One pass per time: the block is alone on its thread.
void RunPasses(CProfileStats& block, CThreadProfileStats& thread,
               std::initializer_list<LONGLONG> times) {
    for (LONGLONG time : times) {
        block.Record(time);
        thread.EndPass();
    }
}

TEST_F(ProfileStatsTest, KnownSamplesGiveTheReportTexts) {
    SetPerformanceFrequency(1000000);
    CThreadProfileStats thread;
    CProfileStats block(&thread);
    RunPasses(block, thread, {10, 20, 30});
    thread.Finalize();
    block.Finalize();
    // The integer variance is 466 - 400 = 66; its root is cut to 8.
    EXPECT_EQ(block.Format(TRUE), "Mean(20), StdDev(8), Min(10), Max(30), Samples(3)");
    EXPECT_EQ(block.Format(FALSE), "20\t8\t10\t30\t3");
    EXPECT_EQ(thread.Format(TRUE), "Mean(20), StdDev(8), Min(10), Max(30), Samples(3)");
    // Alone on its thread, the block has all of the thread's time.
    EXPECT_DOUBLE_EQ(block.GetThreadPercent(), 100.0);
    EXPECT_EQ(block.FormatThreadPercent(TRUE), "MeanThreadPerc(1e+02%)");
    EXPECT_EQ(block.FormatThreadPercent(FALSE), "1e+02");
}

TEST_F(ProfileStatsTest, ThreadSamplesAreTheSummedBlockTimesOfEachPass) {
    SetPerformanceFrequency(10000000);  // 10 counts per microsecond
    CThreadProfileStats thread;
    CProfileStats first(&thread);
    CProfileStats second(&thread);
    for (int pass = 0; pass < 4; ++pass) {
        first.Record(100);
        second.Record(pass % 2 == 0 ? 300 : 500);
        thread.EndPass();
    }
    thread.EndPass();  // a pass that ended before any block ran
    EXPECT_EQ(thread.GetPassTime(), 0);
    thread.Finalize();
    first.Finalize();
    second.Finalize();
    // Passes of 400, 600, 400, 600 and 0 counts.
    EXPECT_EQ(thread.Format(FALSE), "40\t21\t0\t60\t5");  // root of 48000 counts², cut
    EXPECT_EQ(first.Format(FALSE), "10\t0\t10\t10\t4");
    EXPECT_EQ(second.Format(FALSE), "40\t10\t30\t50\t4");
    EXPECT_EQ(first.FormatThreadPercent(TRUE), "MeanThreadPerc(25%)");
    EXPECT_EQ(second.FormatThreadPercent(FALSE), "1e+02");
}

TEST_F(ProfileStatsTest, ABlockThatNeverRanIsNotExecuted) {
    SetPerformanceFrequency(1000000);
    CThreadProfileStats thread;
    CProfileStats idle(&thread);
    CProfileStats alone;
    thread.Finalize();
    idle.Finalize();
    alone.Finalize();
    for (const CProfileSamples* record :
         {static_cast<const CProfileSamples*>(&idle), static_cast<const CProfileSamples*>(&alone),
          static_cast<const CProfileSamples*>(&thread)}) {
        EXPECT_EQ(record->Format(TRUE), "Not executed");
        EXPECT_EQ(record->Format(FALSE), "Not executed");
        EXPECT_EQ(record->FormatThreadPercent(TRUE), "");
    }
}

TEST_F(ProfileStatsTest, LongExecutionsDoNotOverflowTheSums) {
    SetPerformanceFrequency(10000000);
    CThreadProfileStats thread;
    CProfileStats block(&thread);
    // 300 s and 500 s: their squares pass the 64-bit range, the mean times a million nearly so.
    RunPasses(block, thread, {3000000000LL, 5000000000LL});
    thread.Finalize();
    block.Finalize();
    EXPECT_EQ(block.Format(FALSE), "400000000\t100000000\t300000000\t500000000\t2");
    EXPECT_EQ(block.FormatThreadPercent(FALSE), "1e+02");
}

TEST_F(ProfileStatsTest, AThreadBelowOneMicrosecondHasNoShareToShow) {
    SetPerformanceFrequency(10000000);
    CThreadProfileStats thread;
    CProfileStats block(&thread);
    RunPasses(block, thread, {3, 5});
    thread.Finalize();
    block.Finalize();
    EXPECT_EQ(block.Format(FALSE), "0\t0\t0\t0\t2");
    EXPECT_EQ(block.FormatThreadPercent(FALSE), "0");
}

TEST_F(ProfileStatsTest, WithoutAFrequencyTheFiguresStayInCounts) {
    SetPerformanceFrequency(0);
    CProfileStats block;
    block.Record(7);
    block.Finalize();
    EXPECT_EQ(block.GetMean(), 0);  // not finalised
    EXPECT_EQ(block.GetMin(), 7);
    EXPECT_EQ(block.GetSamples(), 1);
}

TEST_F(ProfileStatsTest, MeasuringRestoresThePrioritiesItRaised) {
    const int priority = GetThreadPriority(GetCurrentThread());
    const DWORD priorityClass = GetPriorityClass(GetCurrentProcess());
    CThreadProfileStats thread;
    CProfileStats outer(&thread);
    CProfileStats inner(&thread);
    // Overlapping measurements, as two scheduler threads make them: the class found before the
    // first is the one left after the last.
    outer.Start();
    inner.Start();
    const LONGLONG innerTime = inner.Stop();
    const LONGLONG outerTime = outer.Stop();
    EXPECT_GE(innerTime, 0);
    EXPECT_GE(outerTime, innerTime);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), priority);
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), priorityClass);
    EXPECT_EQ(outer.GetSamples(), 1);
    EXPECT_EQ(inner.GetSamples(), 1);
    EXPECT_EQ(thread.GetPassTime(), innerTime + outerTime);
}

}  // namespace
