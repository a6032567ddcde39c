// One sampled parameter's record: the samples it interpolates from the values that arrived since
// the last execution.
#include <gtest/gtest.h>

#include <vector>

#include "zontara/core/param_sampler.h"

namespace {

using Doubles = std::vector<double>;
using Ints = std::vector<int>;

struct Arrival {
    double value;
    DWORD time;
};

struct RampCase {
    const char* what;
    DWORD count;
    double largestChange;
    double last;  // the value at the start
    DWORD start;
    std::vector<Arrival> arrivals;
    DWORD now;
    Doubles samples;
};

TEST(SampledDoubleParam, InterpolatesTheValuesThatArrived) {
    const RampCase cases[] = {
        {"one value at the end", 4, 0.0, 0.0, 1000, {{10.0, 1100}}, 1100, {2.5, 5, 7.5, 10}},
        {"limited to 2 a sample", 4, 2.0, 0.0, 1000, {{10.0, 1100}}, 1100, {2, 4, 6, 8}},
        {"nothing new", 3, 0.0, 7.0, 1000, {}, 1100, {7, 7, 7}},
        {"held after the last value", 4, 0.0, 0.0, 1000, {{8.0, 1040}}, 1100, {5, 8, 8, 8}},
        // The older value only serves as the segment's start.
        {"a value older than the start",
         4,
         0.0,
         0.0,
         1000,
         {{4.0, 990}, {8.0, 1040}},
         1100,
         {6.8, 8, 8, 8}},
        {"several values in one interval",
         2,
         0.0,
         0.0,
         1000,
         {{1.0, 1010}, {3.0, 1050}},
         1100,
         {3, 3}},
        {"time stamps that wrap", 2, 0.0, 0.0, 0xFFFFFFCEu, {{4.0, 50}}, 50, {2, 4}},
    };
    for (const RampCase& c : cases) {
        SCOPED_TRACE(c.what);
        CSampledParam<double> record;
        record.SetInfo(c.count, c.largestChange);
        record.Reset(CParamValue(c.last), c.start);
        for (const Arrival& arrival : c.arrivals)
            record.Push(CParamValue(arrival.value), arrival.time);
        record.Fill(c.now);
        ASSERT_EQ(record.Samples().size(), c.samples.size());
        for (std::size_t k = 0; k < c.samples.size(); ++k)
            EXPECT_DOUBLE_EQ(record.Samples()[k], c.samples[k]) << k;
        EXPECT_EQ(record.GetHistorySize(), 0u);
        EXPECT_EQ(record.GetEndTime(), c.now);
    }
}

TEST(SampledDoubleParam, LimitedRampGoesOnAtTheNextExecution) {
    CSampledParam<double> record;
    record.SetInfo(4, 2.0);
    record.Reset(CParamValue(0.0), 1000);
    record.Push(CParamValue(10.0), 1100);
    record.Fill(1100);
    EXPECT_EQ(record.GetPreviousSample(), 8.0);
    EXPECT_EQ(record.GetLastValue(), 10.0);
    EXPECT_EQ(record.GetStartTime(), 1100u);
    // Nothing new arrives: the samples climb from 8 on to the value they were held back from.
    record.Fill(1200);
    EXPECT_EQ(record.Samples(), (Doubles{10, 10, 10, 10}));
    // Now the previous sample equals the last value: the start stays where it was.
    record.Fill(1300);
    EXPECT_EQ(record.Samples(), (Doubles{10, 10, 10, 10}));
    EXPECT_EQ(record.GetStartTime(), 1200u);
}

TEST(SampledDoubleParam, IntegerValuesOfOtherTypesAreTakenAsNumbers) {
    // A boolean or combo parameter is sampled as doubles but fed integer values.
    CSampledParam<double> record;
    record.SetInfo(2, 0.0);
    record.Reset(CParamValue(0), 0);
    record.Push(CParamValue(1), 100);
    record.Fill(100);
    EXPECT_EQ(record.Samples(), (Doubles{0.5, 1.0}));
}

TEST(SampledIntParam, RoundsLikeTheIntegerFormula) {
    CSampledParam<int> record;
    record.SetInfo(4, 0.0);
    record.Reset(CParamValue(0), 1000);
    record.Push(CParamValue(10), 1100);
    record.Fill(1100);
    EXPECT_EQ(record.Samples(), (Ints{2, 5, 7, 10}));
}

TEST(SampledIntParam, LargeTimeStampsAndValuesDoNotOverflow) {
    // A time stamp of days times a value difference in the millions exceeds 32 bits by far.
    CSampledParam<int> record;
    record.SetInfo(4, 0.0);
    record.Reset(CParamValue(0), 4000000000u);
    record.Push(CParamValue(1000000), 4000000100u);
    record.Fill(4000000100u);
    EXPECT_EQ(record.Samples(), (Ints{250000, 500000, 750000, 1000000}));
}

TEST(SampledIntParam, LargestChangeIsTruncatedAndApplied) {
    CSampledParam<int> record;
    record.SetInfo(4, 2.9);
    record.Reset(CParamValue(0), 1000);
    record.Push(CParamValue(-20), 1100);
    record.Fill(1100);
    EXPECT_EQ(record.Samples(), (Ints{-2, -4, -6, -8}));
}

TEST(SampledParamHistory, KeepsTenValuesPerSample) {
    CSampledParam<double> record;
    record.SetInfo(1, 0.0);
    record.Reset(CParamValue(0.0), 0);
    for (int i = 1; i <= 11; ++i)
        record.Push(CParamValue(static_cast<double>(i)), static_cast<DWORD>(i));
    EXPECT_EQ(record.GetHistorySize(), 10u);
    // A new count keeps the history and renews the array.
    const void* pOld = record.GetSamples();
    record.SetInfo(3, 0.0);
    EXPECT_EQ(record.GetHistorySize(), 10u);
    EXPECT_NE(record.GetSamples(), pOld);
    record.SetInfo(0, 0.0);
    EXPECT_EQ(record.GetSamples(), nullptr);
}

TEST(SampledParamRecord, VariantFollowsTheParameterType) {
    EXPECT_NE(
        dynamic_cast<CSampledParam<int>*>(CSampledParamRecord::Make(ZTRP_INTEGER_PARAM).get()),
        nullptr);
    for (ZTR_PARAM_TYPE type : {ZTRP_DOUBLE_PARAM, ZTRP_BOOLEAN_PARAM, ZTRP_COMBO_PARAM})
        EXPECT_NE(dynamic_cast<CSampledParam<double>*>(CSampledParamRecord::Make(type).get()),
                  nullptr)
            << type;
}

}  // namespace
