// Norms and extremes against closed forms; correlations against numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "oracle.h"
#include "oracle_compare.h"
#include "spl/statistics.h"

namespace {

TEST(StatisticsTest, NormsExtremesAndMean) {
    const std::vector<float> a{3.0f, -4.0f, 0.0f, 1.0f};
    const std::vector<float> b{1.0f, -1.0f, 1.0f, 1.0f};
    struct Case {
        const float* b;
        int kind;
        double want;
    };
    const Case cases[] = {
        {nullptr, NSP_L2, std::sqrt(26.0)},
        {nullptr, NSP_L1, 8.0},
        {nullptr, NSP_C, 4.0},
        {b.data(), NSP_L2, std::sqrt(4.0 + 9.0 + 1.0)},
        {b.data(), NSP_C | NSP_RELATIVE, 3.0 / 1.0},
        {b.data(), NSP_L1 | NSP_RELATIVE, 6.0 / 4.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(nspsNorm(a.data(), c.b, 4, c.kind), c.want) << c.kind;
    }
    EXPECT_EQ(nspsMax(a.data(), 4), 3.0f);
    EXPECT_EQ(nspsMin(a.data(), 4), -4.0f);
    EXPECT_EQ(nspdMean(std::vector<double>{1.0, 2.0, 6.0}.data(), 3), 3.0);
}

TEST(StatisticsTest, CorrelationsMatchNumpy) {
    const std::vector<double> x = spltest::TestSignal(50, 5);
    const std::vector<double> y = spltest::TestSignal(31, 6);
    struct Auto {
        int lags;
        int kind;
    };
    const Auto autos[] = {{50, NSP_Normal}, {60, NSP_Normal}, {20, NSP_Biased}, {55, NSP_UnBiased}};
    struct Cross {
        int lo;
        int hi;
    };
    const Cross crosses[] = {{0, 10}, {-40, 40}, {-5, -2}};
    std::vector<spltest::Request> requests;
    for (const Auto& a : autos) {
        requests.push_back({"autocorr", {double(a.lags), double(a.kind)}, {x}});
    }
    for (const Cross& c : crosses) {
        requests.push_back({"crosscorr", {double(c.lo), double(c.hi)}, {x, y}});
    }
    const auto answers = spltest::AskOracle(requests);
    std::size_t r = 0;
    for (const Auto& a : autos) {
        std::vector<double> d(a.lags);
        nspdAutoCorr(x.data(), 50, d.data(), a.lags, a.kind);
        EXPECT_LT(spltest::RelativeError(d, answers[r++]), 1e-13) << a.lags << " " << a.kind;
    }
    const std::vector<float> xs(x.begin(), x.end());
    std::vector<float> s(50);
    nspsAutoCorr(xs.data(), 50, s.data(), 50, NSP_Normal);
    EXPECT_LT(spltest::RelativeError(spltest::Wide(s), answers[0]), 1e-6);
    for (const Cross& c : crosses) {
        std::vector<double> d(c.hi - c.lo + 1);
        nspdCrossCorr(x.data(), 50, y.data(), 31, d.data(), c.lo, c.hi);
        EXPECT_LT(spltest::RelativeError(d, answers[r++]), 1e-13) << c.lo << " " << c.hi;
    }
}

}  // namespace
