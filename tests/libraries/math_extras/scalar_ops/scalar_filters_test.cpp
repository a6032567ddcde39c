// AlphaFilter's step responses against their closed form, RunningOperation's statistics (against
// a long-double two-pass oracle over long runs), MaxMin's delay, timeout and reset, and the
// Rescaler's mappings.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "math_clsids.h"
#include "scalar_host.h"

namespace {

using scalartest::Int;
using scalartest::Invalid;
using scalartest::Real;
using scalartest::Scalar;
using scalartest::ScalarHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

// ---- AlphaFilter -------------------------------------------------------------------------------

// A step from `from` to `to` at sample 1 gives y(n) = to + (from - to)(1 - alpha)^n.
TEST(AlphaFilter, FollowsAStepAsTheClosedFormSays) {
    const struct {
        double alpha;
        double from;
        double to;
    } cases[] = {{0.2, 0.0, 10.0},
                 {0.5, -3.0, 1.0},
                 {1.0, 4.0, -4.0},
                 {0.0, 2.0, 7.0},
                 {0.01, 1e6, 1e6 + 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        ScalarHost host(CLSID_MathAlphaFilter);
        host.Connect();
        ASSERT_EQ(host.SetDouble(0, c.alpha), S_OK);
        ASSERT_EQ(host.LockScalars({Real(c.from)}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Out(), Real(c.from));
        for (int n = 1; n <= 200; ++n) {
            ASSERT_EQ(host.Run(c.to), S_OK);
            const double expected = c.to + (c.from - c.to) * std::pow(1.0 - c.alpha, n);
            ASSERT_NEAR(host.Out().value, expected, 1e-9 * std::fabs(c.to) + 1e-12) << n;
        }
    }
}

TEST(AlphaFilter, AnInvalidInputRestartsTheFilterAtTheNextValue) {
    ScalarHost host(CLSID_MathAlphaFilter);
    host.Connect();
    ASSERT_EQ(host.LockScalars({Real(0.0)}), S_OK);
    host.Execute();
    host.Run(10.0);
    EXPECT_EQ(host.Out(), Real(2.0));
    host.Run(10.0, false);
    EXPECT_FALSE(host.Out().valid);
    host.Run(50.0);
    EXPECT_EQ(host.Out(), Real(50.0));
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

TEST(AlphaFilter, RefusesAnIntegerInput) {
    ScalarHost host(CLSID_MathAlphaFilter);
    host.Connect();
    EXPECT_EQ(host.LockScalars({Int(1)}), E_FAIL);
    EXPECT_EQ(host.TakeTexts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"CAlphaFilter::Check -- The input scalar must be float.\n"});
    // Nothing linked to the input.
    ScalarHost unlinked(CLSID_MathAlphaFilter);
    unlinked.Connect();
    ASSERT_EQ(unlinked.Init(), S_OK);
    EXPECT_EQ(unlinked.Check(), E_FAIL);
    EXPECT_EQ(unlinked.TakeTexts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{
                  "CAlphaFilter::Check -- An error occurred while getting the init data.\n"});
}

// ---- RunningOperation --------------------------------------------------------------------------

enum { kSum, kMean, kStandardDeviation, kVariance, kRms, kDutyCycle };

struct Running {
    int operation;
    int size;
    std::vector<double> inputs;
    std::vector<double> expected;  // not a number: an invalid output
};

TEST(RunningOperation, ComputesOverTheLastNSamples) {
    const Running cases[] = {
        {kSum, 3, {1, 2, 3, 4}, {NAN, NAN, 6, 9}},
        {kMean, 2, {1, 2, 4, -4}, {NAN, 1.5, 3, 0}},
        {kVariance, 3, {1, 2, 3, 5}, {NAN, NAN, 1, 7.0 / 3.0}},
        {kStandardDeviation, 2, {1, 3, 3}, {NAN, std::sqrt(2.0), 0}},
        {kRms, 2, {3, 4}, {NAN, std::sqrt(12.5)}},
        {kDutyCycle, 4, {0, 5, 0, 7, 1}, {NAN, NAN, NAN, 0.5, 0.75}},
    };
    for (const Running& c : cases) {
        SCOPED_TRACE(c.operation);
        ScalarHost host(CLSID_MathRunningOperation);
        host.Connect();
        ASSERT_EQ(host.SetInt(0, c.size), S_OK);
        ASSERT_EQ(host.SetInt(1, c.operation), S_OK);
        ASSERT_EQ(host.LockScalars({Int(0)}), S_OK);
        for (std::size_t i = 0; i < c.inputs.size(); ++i) {
            ASSERT_EQ(host.Run(c.inputs[i]), S_OK);
            const Scalar out = host.Out();
            if (std::isnan(c.expected[i])) {
                EXPECT_FALSE(out.valid) << i;
            } else {
                EXPECT_TRUE(out.real);
                EXPECT_TRUE(out.valid) << i;
                EXPECT_NEAR(out.value, c.expected[i], 1e-14) << i;
            }
        }
    }
}

// Changing the operation starts an empty window (the next N - 1 outputs are invalid), Reset and
// Done empty it, and an invalid input leaves it as it is.
TEST(RunningOperation, RestartsItsWindowOnAChangeOrAReset) {
    ScalarHost host(CLSID_MathRunningOperation);
    host.Connect();
    host.SetInt(0, 2);
    ASSERT_EQ(host.LockScalars({Real(0)}), S_OK);
    host.Run(1);
    host.Run(2);
    EXPECT_EQ(host.Out(), Real(3));
    host.Run(99, false);
    EXPECT_FALSE(host.Out().valid);
    host.Run(5);
    EXPECT_EQ(host.Out(), Real(7));
    host.SetInt(1, kMean);
    EXPECT_EQ(host.manager.Calls().back(), "SetIcon 1");
    host.Run(6);
    EXPECT_FALSE(host.Out().valid);
    host.Run(8);
    EXPECT_EQ(host.Out(), Real(7));
    ASSERT_EQ(host.Command(2), S_OK);
    host.Run(10);
    EXPECT_FALSE(host.Out().valid);
    host.Run(20);
    EXPECT_EQ(host.Out(), Real(15));
    // Releasing the patch empties it too.
    ASSERT_EQ(host.Done(), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    host.Run(30);
    EXPECT_FALSE(host.Out().valid);
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

TEST(RunningOperation, WithoutAWindowEveryOutputIsInvalid) {
    for (int size : {1, 0, -5}) {
        ScalarHost host(CLSID_MathRunningOperation);
        host.Connect();
        host.SetInt(0, size);
        ASSERT_EQ(host.LockScalars({Real(0)}), S_OK);
        EXPECT_EQ(host.Command(2), S_OK);
        for (int i = 0; i < 3; ++i) {
            host.Run(i);
            EXPECT_FALSE(host.Out().valid);
        }
    }
}

// The oracle: each statistic by two passes in long double over the window.
double Oracle(int operation, const std::vector<double>& window) {
    long double sum = 0;
    long double squares = 0;
    int nonZero = 0;
    for (double x : window) {
        sum += x;
        squares += static_cast<long double>(x) * x;
        nonZero += x != 0.0;
    }
    const long double n = window.size();
    const long double mean = sum / n;
    long double deviations = 0;
    for (double x : window) {
        deviations += (x - mean) * (x - mean);
    }
    switch (operation) {
        case kSum:
            return static_cast<double>(sum);
        case kMean:
            return static_cast<double>(mean);
        case kStandardDeviation:
            return static_cast<double>(std::sqrt(deviations / (n - 1)));
        case kVariance:
            return static_cast<double>(deviations / (n - 1));
        case kRms:
            return static_cast<double>(std::sqrt(squares / n));
        default:
            return nonZero / static_cast<double>(n);
    }
}

// A long run of samples far from zero beside their spread, with a huge spike, a not-a-number and
// a sample whose square overflows passing through: every statistic stays within a few units in
// the last place of the oracle's, and comes back as close once the odd samples have left the
// window. The plain form's variance is the difference of two sums of about 5e19, which keeps
// none of its digits.
TEST(RunningOperation, StaysExactOverLongRuns) {
    const double kTolerance[] = {1e-14, 1e-14, 1e-12, 1e-12, 1e-14, 0.0};
    constexpr int kSize = 50;
    constexpr int kSamples = 200000;
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::vector<double> samples(kSamples);
    for (double& x : samples) {
        x = 1e9 + noise(random);
    }
    samples[1000] = 1e20;
    samples[5000] = NAN;
    samples[7000] = -1e300;
    for (int operation = kSum; operation <= kDutyCycle; ++operation) {
        SCOPED_TRACE(operation);
        ScalarHost host(CLSID_MathRunningOperation);
        host.Connect();
        host.SetInt(0, kSize);
        host.SetInt(1, operation);
        ASSERT_EQ(host.LockScalars({Real(0)}), S_OK);
        for (int i = 0; i < kSamples; ++i) {
            ASSERT_EQ(host.Run(samples[i]), S_OK);
            const bool odd = (i >= 1000 && i < 1000 + kSize) || (i >= 5000 && i < 5000 + kSize) ||
                             (i >= 7000 && i < 7000 + kSize);
            if (i + 1 < kSize || odd || i % 97 != 0) {
                continue;
            }
            const std::vector<double> window(samples.begin() + i + 1 - kSize,
                                             samples.begin() + i + 1);
            const double expected = Oracle(operation, window);
            const Scalar out = host.Out();
            ASSERT_TRUE(out.valid);
            ASSERT_NEAR(out.value, expected, std::fabs(expected) * kTolerance[operation])
                << "sample " << i;
        }
    }
}

// While a not-a-number is in the window the statistics are not numbers; an infinity gives an
// infinite sum and RMS.
TEST(RunningOperation, SamplesThatAreNotFiniteShowWhileInTheWindow) {
    const struct {
        int operation;
        double odd;
        double expected;
    } cases[] = {{kSum, NAN, NAN},
                 {kMean, NAN, NAN},
                 {kVariance, NAN, NAN},
                 {kRms, INFINITY, INFINITY},
                 {kSum, -INFINITY, -INFINITY},
                 {kDutyCycle, NAN, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        ScalarHost host(CLSID_MathRunningOperation);
        host.Connect();
        host.SetInt(0, 3);
        host.SetInt(1, c.operation);
        ASSERT_EQ(host.LockScalars({Real(0)}), S_OK);
        for (double x : {1.0, 2.0}) {
            host.Run(x);
        }
        host.Run(c.odd);
        EXPECT_EQ(host.Out(), Real(c.expected));
        for (double x : {4.0, 5.0, 6.0}) {
            host.Run(x);
        }
        EXPECT_EQ(host.Out(), Real(Oracle(c.operation, {4.0, 5.0, 6.0})));
    }
}

// ---- MaxMin ------------------------------------------------------------------------------------

struct Extremes {
    bool valid;
    double max = 0.0;
    double min = 0.0;
};

void ExpectExtremes(ScalarHost& host, const Extremes& expected, int call) {
    const Scalar max = host.Out(0);
    const Scalar min = host.Out(1);
    EXPECT_EQ(max.valid, expected.valid) << call;
    EXPECT_EQ(min.valid, expected.valid) << call;
    if (expected.valid) {
        EXPECT_EQ(max.value, expected.max) << call;
        EXPECT_EQ(min.value, expected.min) << call;
    }
}

TEST(MaxMin, RemembersTheExtremesAfterTheDelayUntilTheTimeout) {
    const struct {
        int delay;
        int timeout;
        Scalar first;
        std::vector<double> inputs;
        std::vector<Extremes> expected;
    } cases[] = {
        // The first Delay - 1 inputs never count.
        {2, 0, Int(0), {5, 3, 8, 1}, {{false, 0, 0}, {true, 3, 3}, {true, 8, 3}, {true, 8, 1}}},
        {3,
         0,
         Real(0),
         {-9, 9, 0.5, -0.5},
         {{false}, {false}, {true, 0.5, 0.5}, {true, 0.5, -0.5}}},
        // From the fourth call on the extremes stay as they are.
        {2,
         3,
         Int(0),
         {5, 3, 8, 1, 20},
         {{false}, {true, 3, 3}, {true, 8, 3}, {true, 8, 3}, {true, 8, 3}}},
        {1, 0, Real(0), {2, NAN, 1}, {{true, 2, 2}, {true, 2, 2}, {true, 2, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        ScalarHost host(CLSID_MathMaxMin);
        host.Connect();
        host.SetInt(1, c.delay);
        host.SetInt(2, c.timeout);
        ASSERT_EQ(host.LockScalars({c.first}), S_OK);
        EXPECT_EQ(host.Out(0).real, c.first.real);
        for (std::size_t i = 0; i < c.inputs.size(); ++i) {
            ASSERT_EQ(host.Run(c.inputs[i], !std::isnan(c.inputs[i])), S_OK);
            ExpectExtremes(host, c.expected[i], static_cast<int>(i));
        }
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
}

TEST(MaxMin, ResetForgetsTheExtremesAndWaitsTheDelayAgain) {
    ScalarHost host(CLSID_MathMaxMin);
    host.Connect();
    ASSERT_EQ(host.LockScalars({Int(0)}), S_OK);
    for (double x : {1.0, 7.0, -7.0}) {
        host.Run(x);
    }
    ExpectExtremes(host, {true, 7, -7}, 0);
    ASSERT_EQ(host.Command(0), S_OK);
    host.Run(100);
    ExpectExtremes(host, {false}, 1);
    host.Run(4);
    ExpectExtremes(host, {true, 4, 4}, 2);
    // Invalid inputs count as calls but not as values.
    host.Command(0);
    host.Run(50);
    host.Run(50, false);
    ExpectExtremes(host, {false}, 3);
    host.Run(6);
    ExpectExtremes(host, {true, 6, 6}, 4);
}

// ---- Rescaler ----------------------------------------------------------------------------------

TEST(Rescaler, MapsOneRangeOntoAnotherHeldAtItsEnds) {
    const struct {
        int mode;
        Scalar input;
        Scalar expected;
    } cases[] = {
        {0, Real(5), Real(150)},
        {0, Real(-1), Real(100)},
        {0, Real(12), Real(200)},
        {1, Real(0), Real(200)},
        {1, Real(10), Real(100)},
        {1, Real(2.5), Real(175)},
        {0, Int(7), Int(170)},
        {1, Int(7), Int(130)},
        {0, Int(-3), Int(100)},
        {1, Int(11), Int(100)},
        {2, Real(5), Real(0)},
        {2, Int(5), Int(0)},
        {0, Invalid(Real(5)), Invalid(Real(5))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ScalarHost host(CLSID_MathRescaler);
        host.Connect();
        host.SetDouble(1, 0.0);
        host.SetDouble(2, 10.0);
        host.SetDouble(3, 100.0);
        host.SetDouble(4, 200.0);
        ASSERT_EQ(host.SetInt(0, c.mode), S_OK);
        ASSERT_EQ(host.LockScalars({c.input}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Out(), c.expected);
    }
}

// Integer inputs meet the bounds truncated toward zero; the mapping is truncated too. A range
// changed after the mode carries into the mapping.
TEST(Rescaler, IntegersMeetTruncatedBoundsAndResults) {
    ScalarHost host(CLSID_MathRescaler);
    host.Connect();
    host.SetInt(0, 1);
    host.SetDouble(1, -2.9);
    host.SetDouble(2, 2.9);
    host.SetDouble(3, -1.5);
    host.SetDouble(4, 1.5);
    ASSERT_EQ(host.LockScalars({Int(-3)}), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Out(), Int(1));  // beyond trunc(-2.9) = -2: trunc(Output Max)
    host.Run(2);
    EXPECT_EQ(host.Out(), Int(-1));  // 1.5 - 3/5.8 * 4.9 = -1.03..., truncated
    host.Run(-2);
    EXPECT_EQ(host.Out(), Int(1));  // 1.5 - 3/5.8 * 0.9 = 1.03..., truncated
}

}  // namespace
