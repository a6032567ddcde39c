// ScalarConv, ThreshCrossing, LinearRescale and InvalidHandler on real scalar objects.
#include <gtest/gtest.h>

#include <cmath>

#include "conditioning_blocks.h"
#include "scalar_host.h"

namespace {

using mathtest::BlockUnderTest;
using mathtest::Published;

TEST(ScalarConv, ConvertsInTheChosenDirectionAndRefusesTheOtherKind) {
    {
        BlockUnderTest host(new CScalarConversion);
        host.scheduler.SetInt(0, 7);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const Published p = host.scheduler.Last();
        EXPECT_TRUE(p.isReal);
        EXPECT_EQ(p.real, 7.0);
    }
    {
        BlockUnderTest host(new CScalarConversion);
        ASSERT_EQ(host.SetInt(0, 1), S_OK);
        host.scheduler.SetReal(0, -2.7, false);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const Published p = host.scheduler.Last();
        EXPECT_FALSE(p.isReal);
        EXPECT_EQ(p.integer, -2);
        EXPECT_TRUE(p.valid);  // the flag is not carried over
    }
    {
        BlockUnderTest host(new CScalarConversion);
        host.scheduler.SetReal(0, 1.5);
        EXPECT_EQ(host.block->Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_MESSAGE_LEVEL),
                  std::vector<std::string>{"The Input must be an Integer value\n"});
    }
    {
        BlockUnderTest host(new CScalarConversion);
        ASSERT_EQ(host.SetInt(0, 3), S_OK);  // kept as its remainder: 1
        host.scheduler.SetInt(0, 1);
        EXPECT_EQ(host.block->Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_MESSAGE_LEVEL),
                  std::vector<std::string>{"The Input must be a Real value\n"});
    }
}

// The samples as published by a ThreshCrossing.
std::vector<double> Crossings(int direction, double threshold, bool real,
                              const std::vector<double>& samples) {
    BlockUnderTest host(new CThreshCrossing);
    host.scheduler.MakeInPlace(0, 0);
    EXPECT_EQ(host.SetInt(0, direction), S_OK);
    EXPECT_EQ(host.SetDouble(1, threshold), S_OK);
    if (real)
        host.scheduler.SetReal(0, 0);
    else
        host.scheduler.SetInt(0, 0);
    EXPECT_EQ(host.Ready(), S_OK);
    for (double s : samples) {
        if (real)
            host.scheduler.SetReal(0, s);
        else
            host.scheduler.SetInt(0, static_cast<int>(s));
        EXPECT_EQ(host.Execute(), S_OK);
    }
    std::vector<double> out;
    for (const Published& p : host.scheduler.Publications())
        out.push_back(p.isReal ? p.real : p.integer);
    return out;
}

TEST(ThreshCrossing, FiresOnCrossingsInTheChosenDirectionsButNeverOnTheFirstSample) {
    const std::vector<double> samples{3, 5, 6, 4};
    EXPECT_EQ(Crossings(0, 5, true, samples), (std::vector<double>{6, 4}));
    EXPECT_EQ(Crossings(1, 5, true, samples), (std::vector<double>{6}));
    EXPECT_EQ(Crossings(2, 5, true, samples), (std::vector<double>{4}));
    EXPECT_EQ(Crossings(0, 5, true, {6, 4}), (std::vector<double>{4}));
    // The integer form compares with the threshold truncated: 4.7 is 4, so 4 to 5 crosses.
    EXPECT_EQ(Crossings(1, 4.7, false, {3, 4, 5}), (std::vector<double>{5}));
}

TEST(LinearRescale, MapsLinearlyAndClampsInBothForms) {
    struct Case {
        double outMin;
        double outMax;
        bool real;
        double input;
        double expected;
    };
    const Case cases[] = {
        {0, 10, true, 5, 5},     {0, 10, true, -1, 0},   {0, 10, true, 12, 10},
        {100, 0, true, 2.5, 75}, {100, 0, false, 3, 70}, {0, 10, false, 12, 10},
        {0, 3, false, 5, 1},
    };
    for (const Case& c : cases) {
        BlockUnderTest host(new CLinearRescale);
        host.scheduler.MakeInPlace(0, 0);
        ASSERT_EQ(host.SetDouble(2, c.outMin), S_OK);
        ASSERT_EQ(host.SetDouble(3, c.outMax), S_OK);
        if (c.real)
            host.scheduler.SetReal(0, c.input);
        else
            host.scheduler.SetInt(0, static_cast<int>(c.input));
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const Published p = host.scheduler.Last();
        EXPECT_EQ(p.isReal ? p.real : p.integer, c.expected) << c.input;
    }

    BlockUnderTest host(new CLinearRescale);
    host.scheduler.MakeInPlace(0, 0);
    host.scheduler.SetReal(0, 42, false);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    const Published p = host.scheduler.Last();
    EXPECT_FALSE(p.valid);
    EXPECT_EQ(p.real, 42.0);
}

TEST(InvalidHandler, ActsOnTheValidFlagByTheTable) {
    struct Case {
        int action;
        bool inputValid;
        bool published;
        bool outputValid;
        int value;
    };
    // An integer input of 7; the value parameter is 2.9.
    const Case cases[] = {
        {0, true, true, true, 7},   {0, false, true, false, 7}, {1, true, true, true, 7},
        {1, false, true, true, 2},  {2, true, true, true, 7},   {2, false, false, false, 0},
        {3, true, false, false, 0}, {3, false, true, true, 2},  {4, true, true, false, 7},
        {4, false, true, false, 7},
    };
    for (const Case& c : cases) {
        BlockUnderTest host(new CInvalidHandler);
        host.scheduler.MakeInPlace(0, 0);
        ASSERT_EQ(host.SetInt(0, c.action), S_OK);
        ASSERT_EQ(host.SetDouble(1, 2.9), S_OK);
        host.scheduler.SetInt(0, 7, c.inputValid);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const auto all = host.scheduler.Publications();
        const std::string what =
            "action " + std::to_string(c.action) + (c.inputValid ? " valid" : " invalid");
        ASSERT_EQ(all.size(), c.published ? 1u : 0u) << what;
        if (!c.published) {
            EXPECT_EQ(host.scheduler.CountOf("LockOutput"), 0) << what;
            continue;
        }
        EXPECT_EQ(all[0].valid, c.outputValid) << what;
        EXPECT_EQ(all[0].integer, c.value) << what;
    }
}

}  // namespace
