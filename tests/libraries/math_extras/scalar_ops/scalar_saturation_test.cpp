// Saturate's conditions on real and integer values, both ThreshCondition blocks' tests (what
// passes, what is held back, what the older block replaces by the threshold), and their faces.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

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

enum { kCondition = 0, kThreshold = 1, kSaturate = 2 };

struct Saturation {
    int condition;
    double threshold;
    Scalar input;
    Scalar expected;
};

TEST(ScalarSaturate, ClipsTheValueWhereItStands) {
    const Saturation cases[] = {
        {2, -5, Real(7), Real(5)},
        {2, -5, Real(-9), Real(-5)},
        {2, 5, Real(NAN), Real(NAN)},
        {0, 2.7, Int(1), Int(2)},
        {0, 2.7, Int(3), Int(3)},
        {1, -1.5, Int(4), Int(-1)},
        {1, 0.5, Real(0.75), Real(0.5)},
        {0, 0.5, Real(-1), Real(0.5)},
        {2, INT_MIN, Int(INT_MIN), Int(-INT_MAX)},
        {3, 0, Real(-9), Real(-9)},
        {0, 5, Invalid(Int(1)), Invalid(Int(1))},
    };
    for (const Saturation& c : cases) {
        SCOPED_TRACE(c.condition);
        ScalarHost host(CLSID_MathScalarSaturate);
        host.Connect();
        host.SetInt(kCondition, c.condition);
        host.SetDouble(kThreshold, c.threshold);
        ASSERT_EQ(host.LockScalars({c.input}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Out(), c.expected);
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
}

TEST(ScalarSaturate, AnUndefinedConditionFailsThePassAndLeavesTheValue) {
    ScalarHost host(CLSID_MathScalarSaturate);
    host.Connect();
    host.SetInt(kCondition, 4);
    ASSERT_EQ(host.LockScalars({Real(-3)}), S_OK);
    EXPECT_EQ(host.Execute(), E_FAIL);
    EXPECT_EQ(host.Out(), Real(-3));
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    // Without init data for its input the block cannot start.
    ScalarHost unlinked(CLSID_MathScalarSaturate);
    unlinked.Connect();
    EXPECT_EQ(unlinked.Init(), E_FAIL);
    EXPECT_EQ(unlinked.TakeTexts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"Cannot access input initialization data\n"});
}

struct ThresholdCase {
    int condition;
    double threshold;
    std::vector<Scalar> inputs;
    std::vector<bool> passed;
};

// Each value that passes goes on as it came; one that fails leaves nothing.
TEST(ThreshCondition, LetsThroughOnlyTheValuesThatPass) {
    const ThresholdCase cases[] = {
        {0, 3, {Real(3), Real(3.5)}, {true, false}},
        {1, 3, {Real(3), Real(4), Real(NAN)}, {false, true, false}},
        {2, 3, {Real(3), Real(4), Real(2)}, {true, true, false}},
        {2, 2.5, {Int(2), Int(1)}, {true, false}},
        {3, -2.5, {Int(-2), Int(-3)}, {false, true}},
        {4, 0, {Real(-0.0), Real(1e-300)}, {true, false}},
        {5, 7, {Real(7), Real(6), Real(NAN), Real(INFINITY)}, {false, true, false, true}},
        {5, 7.9, {Int(7), Int(8)}, {false, true}},
        {6, 0, {Real(1)}, {false}},
    };
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(c.condition);
        ScalarHost host(CLSID_MathThreshCondition);
        host.Connect();
        host.SetInt(kCondition, c.condition);
        host.SetDouble(kThreshold, c.threshold);
        ASSERT_EQ(host.LockScalars({c.inputs[0]}), S_OK);
        std::size_t published = 0;
        for (std::size_t i = 0; i < c.inputs.size(); ++i) {
            ASSERT_EQ(host.Run(c.inputs[i].value), S_OK);
            published += c.passed[i] ? 1 : 0;
            EXPECT_EQ(host.PublishedCount(), published) << i;
            EXPECT_EQ(host.Out(), c.inputs[i]) << i;
        }
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
}

// The older block with "Saturate" on passes a failing value on as the threshold (as an integer
// input meets it, truncated); for "=" the flag means nothing.
TEST(ThreshConditionOld, ReplacesAFailingValueByTheThresholdWhenSaturating) {
    const struct {
        int condition;
        bool saturate;
        Scalar input;
        bool published;
        Scalar expected;
    } cases[] = {
        {3, true, Real(4), true, Real(4)},     {3, true, Real(12), true, Real(10)},
        {3, false, Real(12), false, Real(12)}, {0, true, Real(12), false, Real(12)},
        {1, true, Int(3), true, Int(10)},      {5, true, Real(10), true, Real(10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        ScalarHost host(CLSID_MathThreshConditionOld);
        host.Connect();
        host.SetInt(kCondition, c.condition);
        host.SetDouble(kThreshold, c.condition == 1 ? 10.9 : 10);
        host.SetInt(kSaturate, c.saturate ? 1 : 0);
        ASSERT_EQ(host.LockScalars({c.input}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.PublishedCount(), c.published ? 1u : 0u);
        EXPECT_EQ(host.Out(), c.expected);
    }
}

// An invalid input is tested like any other, but never goes on marked valid.
TEST(ThreshConditionBlocks, PassAnInvalidValueOnStillInvalid) {
    const struct {
        const CLSID* block;
        int condition;
        Scalar expected;
    } cases[] = {
        {&CLSID_MathThreshCondition, 1, Invalid(Real(12))},
        {&CLSID_MathThreshConditionOld, 1, Invalid(Real(12))},
        {&CLSID_MathThreshConditionOld, 3, Invalid(Real(10))},
    };
    for (const auto& c : cases) {
        ScalarHost host(*c.block);
        host.Connect();
        host.SetInt(kCondition, c.condition);
        host.SetDouble(kThreshold, 10);
        if (*c.block == CLSID_MathThreshConditionOld) {
            host.SetInt(kSaturate, 1);
        }
        ASSERT_EQ(host.LockScalars({Invalid(Real(12))}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.PublishedCount(), 1u);
        EXPECT_EQ(host.Out(), c.expected);
    }
}

// The face follows the condition; the older block offers "Saturate" for every condition but "=".
TEST(ThreshConditionOld, EnablesSaturateForEveryConditionButEqual) {
    ScalarHost host(CLSID_MathThreshConditionOld);
    EXPECT_NE(host.Info()->pParam[kSaturate].dwFlags & ZTRP_DISABLED_FLAG, 0u);
    host.Connect();
    host.SetInt(kCondition, 3);
    host.SetInt(kCondition, 0);
    EXPECT_EQ(host.manager.Calls(), (std::vector<std::string>{"EnableParam 2 1", "SetIcon 3",
                                                              "EnableParam 2 0", "SetIcon 0"}));
}

}  // namespace
