// RandomGenerator draws from the C runtime's rand() sequence, reseeded from the clock at every
// start; each distribution keeps its own four values, which are the block's private data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "math_clsids.h"
#include "math_host.h"
#include "random_sources.h"

namespace {

using mathtest::MathHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

enum { kDistribution, kType, kP0, kP1, kP2, kP3, kPeriod };
enum {
    kBeta,
    kBilateralExponential,
    kCauchy,
    kExponential,
    kGaussian,
    kLinear,
    kPoisson,
    kTriangular,
    kUniform,
    kWeibull
};
enum { kInteger, kReal };

// A RandomGenerator connected, set up and started.
struct Random {
    explicit Random(int distribution, std::vector<double> values = {}, int type = kReal)
        : host(CLSID_MathRandomGenerator) {
        host.Connect();
        EXPECT_EQ(host.SetInt(kDistribution, distribution), S_OK);
        host.SetInt(kType, type);
        for (int column = 0; column < static_cast<int>(values.size()); ++column) {
            host.SetDouble(kP0 + column, values[column]);
        }
        EXPECT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Start(), S_OK);
    }
    double Next() {
        EXPECT_EQ(host.Execute(), S_OK);
        return host.ScalarOutput();
    }
    MathHost host;
};

double GetDouble(MathHost& host, int ID) {
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block()->GetParam(ID, &value), S_OK);
    return value.value.d;
}

// Uniform over 0..32767 outputs rand()'s integers themselves: the run's first ten are those of
// srand(the start's second).
TEST(RandomGenerator, EachStartDrawsRandsSequenceSeededWithTheClock) {
    for (const CLSID* clsid : {&CLSID_MathRandomGenerator, &CLSID_MathRandomGeneratorSync}) {
        MathHost host(*clsid);
        host.Connect();
        host.SetDouble(kP1, 32767);
        if (*clsid == CLSID_MathRandomGeneratorSync) {
            host.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(false));
        }
        ASSERT_EQ(host.Init(), S_OK);
        bool checked = false;
        for (int attempt = 0; attempt < 3 && !checked; ++attempt) {
            const std::time_t before = std::time(nullptr);
            ASSERT_EQ(host.Start(), S_OK);
            if (std::time(nullptr) != before) {
                continue;  // the second changed during the start: the seed is not known
            }
            ztr::math::CCrtRandom expected(static_cast<std::uint32_t>(before));
            for (int k = 0; k < 10; ++k) {
                ASSERT_EQ(host.Execute(), S_OK);
                EXPECT_NEAR(host.ScalarOutput(), expected.Next(), 1e-9) << k;
            }
            checked = true;
        }
        EXPECT_TRUE(checked) << "the clock's second changed during every attempt";
    }
}

struct MeanCase {
    int distribution;
    std::vector<double> values;
    double mean;
    double tolerance;
};

// Each distribution's formula, seen through the mean of many draws.
TEST(RandomGenerator, EachDistributionDrawsAroundItsMean) {
    const MeanCase cases[] = {
        {kBeta, {0, 1, 0.4, 0.6}, 0.4, 0.02},
        {kBeta, {10, 20, 2, 2}, 15, 0.2},
        {kBilateralExponential, {1}, 0, 0.05},
        {kExponential, {2}, 0.5, 0.02},
        {kGaussian, {3, 2, 12}, 3, 0.05},
        {kLinear, {0, 3}, 1, 0.03},
        {kPoisson, {2}, 2, 0.05},
        {kTriangular, {-1, 3}, 1, 0.03},
        {kUniform, {4, 6}, 5, 0.03},
        {kWeibull, {2, 0.5}, 4, 0.3},  // 2 E^2 for E exponential: mean 4
    };
    for (const MeanCase& c : cases) {
        Random random(c.distribution, c.values);
        double sum = 0.0;
        const int n = 20000;
        for (int k = 0; k < n; ++k) {
            sum += random.Next();
        }
        EXPECT_NEAR(sum / n, c.mean, c.tolerance) << "distribution " << c.distribution;
    }
}

TEST(RandomGenerator, DrawsStayInsideTheirRanges) {
    const std::pair<int, std::vector<double>> cases[] = {
        {kBeta, {-2, 5, 0.4, 0.6}}, {kLinear, {1, 2}},  {kTriangular, {1, 2}},
        {kUniform, {1, 2}},         {kUniform, {3, 3}},
    };
    for (const auto& [distribution, values] : cases) {
        Random random(distribution, values);
        for (int k = 0; k < 2000; ++k) {
            const double x = random.Next();
            ASSERT_GE(x, values[0]);
            ASSERT_LE(x, values[1]);
        }
    }
    Random same(kUniform, {3, 3});
    EXPECT_EQ(same.Next(), 3.0);
}

TEST(RandomGenerator, IntegersTruncateTowardZero) {
    Random random(kUniform, {-1.5, 1.5}, kInteger);
    std::map<int, int> counts;
    for (int k = 0; k < 20000; ++k) {
        ++counts[static_cast<int>(random.Next())];
    }
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_NEAR(static_cast<double>(counts[0]) / counts[-1], 4.0, 0.4);
    EXPECT_NEAR(static_cast<double>(counts[0]) / counts[1], 4.0, 0.4);

    Random poisson(kPoisson, {2}, kInteger);
    for (int k = 0; k < 1000; ++k) {
        ASSERT_GE(poisson.Next(), 0);
    }
}

struct InvalidCase {
    int distribution;
    std::vector<double> values;
    const char* message;
};

// Invalid parameters mark the output invalid with a warning at every pass; the block keeps
// running and draws again once they are valid.
TEST(RandomGenerator, InvalidParametersMarkTheOutputInvalidAtEveryPass) {
    const char* const range =
        "CRandomGenerator::Execute -- In the specified range the minimum is larger than the "
        "maximum.\n";
    const char* const lambda =
        "CRandomGenerator::Execute -- The parameter Lambda must be greater than 0.\n";
    const InvalidCase cases[] = {
        {kBeta, {1, 0, 1, 1}, range},
        {kBeta,
         {0, 1, 0, 1},
         "CRandomGenerator::Execute -- The parameter a must be greater than 0.\n"},
        {kBeta,
         {0, 1, 1, -1},
         "CRandomGenerator::Execute -- The parameter b must be greater than 0.\n"},
        {kBilateralExponential, {0}, lambda},
        {kCauchy,
         {-1},
         "CRandomGenerator::Execute -- The parameter Alpha must be greater than 0.\n"},
        {kExponential, {-2}, lambda},
        {kGaussian,
         {0, 0, 12},
         "CRandomGenerator::Execute -- The standard deviation must be greater than 0.\n"},
        {kGaussian,
         {0, 1, 0},
         "CRandomGenerator::Execute -- The precision must be greater than 0.\n"},
        {kLinear, {5, 4}, range},
        {kPoisson, {0}, lambda},
        {kTriangular, {5, 4}, range},
        {kUniform, {5, 4}, range},
        {kWeibull,
         {2, 0},
         "CRandomGenerator::Execute -- The parameter t must be greater than 0.\n"},
    };
    for (const InvalidCase& c : cases) {
        Random random(c.distribution, c.values);
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(random.host.Execute(), S_OK);
            EXPECT_FALSE(random.host.ScalarValid()) << c.message;
        }
        EXPECT_EQ(random.host.TakeTexts(ZTRM_WARNING_LEVEL),
                  (std::vector<std::string>{c.message, c.message}));
    }
    Random uniform(kUniform, {5, 4});
    uniform.host.Execute();
    uniform.host.SetDouble(kP1, 6);
    EXPECT_GE(uniform.Next(), 5.0);
    EXPECT_TRUE(uniform.host.ScalarValid());
}

TEST(RandomGenerator, EachDistributionKeepsItsOwnValuesAndLabels) {
    MathHost host(CLSID_MathRandomGeneratorSync);
    host.Connect();
    ZTR_BLOCK_INFO* info = host.Info();
    EXPECT_EQ(info->iNumParams, 6);  // no "Period" for the sync variant
    EXPECT_STREQ(info->pInput[0].pchName, "Sync in");
    EXPECT_EQ(host.GetInt(kDistribution), kUniform);
    host.SetDouble(kP1, 9);
    host.manager.ClearCalls();
    ASSERT_EQ(host.SetInt(kDistribution, kGaussian), S_OK);
    EXPECT_EQ(
        host.manager.Calls(),
        (std::vector<std::string>{"SetIcon 4", "EnableParam 2 1", "EnableParam 3 1",
                                  "EnableParam 4 1", "EnableParam 5 0", "NotifyParamChange -1"}));
    const char* const labels[] = {"Mean", "Standard Deviation", "Precision", "Unused"};
    for (int column = 0; column < 4; ++column) {
        EXPECT_STREQ(info->pParam[kP0 + column].pchName, labels[column]);
    }
    EXPECT_EQ(GetDouble(host, kP2), 12.0);
    host.SetDouble(kP0, -7);
    host.SetInt(kDistribution, kUniform);
    EXPECT_STREQ(info->pParam[kP1].pchName, "Max");
    EXPECT_NE(info->pParam[kP2].dwFlags & ZTRP_DISABLED_FLAG, 0u);
    EXPECT_EQ(GetDouble(host, kP0), 0.0);
    EXPECT_EQ(GetDouble(host, kP1), 9.0);
    host.SetInt(kDistribution, kGaussian);
    EXPECT_EQ(GetDouble(host, kP0), -7.0);

    // A distribution outside the combo is refused; the one in force stays.
    EXPECT_EQ(host.SetInt(kDistribution, 10), E_FAIL);
    EXPECT_EQ(host.SetInt(kDistribution, -1), E_FAIL);
    EXPECT_EQ(host.GetInt(kDistribution), kGaussian);
    EXPECT_EQ(host.TakeTexts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>(
                  2, "CRandomGenerator::SetParam -- Distribution combo out of range.\n"));
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block()->GetParam(7, &value), E_FAIL);
    EXPECT_EQ(host.block()->SetParam(7, &value), E_FAIL);
}

TEST(RandomGenerator, PrivateDataIsTheTableOfDoublesRowAfterRow) {
    MathHost host(CLSID_MathRandomGenerator);
    host.Connect();
    DWORD size = 0;
    ASSERT_EQ(host.block()->GetPrivateDataSize(&size), S_OK);
    ASSERT_EQ(size, 320u);
    std::vector<unsigned char> data(320);
    ASSERT_EQ(host.block()->SavePrivateData(data.data()), S_OK);
    // Beta's row first, "Min" first: 0.0, 1.0, 0.4, 0.6 as little-endian doubles.
    const unsigned char betaMax[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    EXPECT_EQ(std::memcmp(data.data() + 8, betaMax, 8), 0);
    double weibullT = 0.0;
    std::memcpy(&weibullT, data.data() + (9 * 4 + 1) * 8, 8);
    EXPECT_EQ(weibullT, 0.5);

    // The Uniform row (8) loaded from another block shows at once, without a relabelling.
    const double uniformMax = 42.0;
    std::memcpy(data.data() + (8 * 4 + 1) * 8, &uniformMax, 8);
    host.manager.ClearCalls();
    ASSERT_EQ(host.block()->LoadPrivateData(320, data.data()), S_OK);
    EXPECT_EQ(GetDouble(host, kP1), 42.0);
    EXPECT_TRUE(host.manager.Calls().empty());

    EXPECT_EQ(host.block()->LoadPrivateData(319, data.data()), E_FAIL);
    EXPECT_EQ(host.block()->LoadPrivateData(320, nullptr), E_FAIL);
    EXPECT_EQ(host.TakeTexts(ZTRM_ERROR_LEVEL),
              (std::vector<std::string>{
                  "CRandomGenerator::LoadPrivateData -- The private data size is not correct.\n",
                  "CRandomGenerator::LoadPrivateData -- An error occurred while loading private "
                  "data.\n"}));
    EXPECT_EQ(GetDouble(host, kP1), 42.0);
}

TEST(RandomGenerator, HandsItsTypeAndPeriodToTheHost) {
    Random random(kUniform, {0, 10}, kInteger);
    EXPECT_EQ(random.host.scheduler.OutputInitData(0), gentest::ScalarInitData(false));
    EXPECT_EQ(random.host.scheduler.PollingTimes(), std::vector<DWORD>{100});
    random.host.SetInt(kPeriod, 20);
    EXPECT_EQ(random.host.scheduler.PollingTimes(), (std::vector<DWORD>{100, 20}));
    EXPECT_EQ(random.host.GetInt(kPeriod), 20);
}

}  // namespace
