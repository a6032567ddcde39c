// ItemsOperation's reductions (integer and real items, wrapping sums, one item), Saturate's
// conditions (integer thresholds truncated, not-a-number left) and InvalidHandler's actions.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "math_clsids.h"
#include "math_host.h"

namespace {

using mathtest::Int;
using mathtest::Invalid;
using mathtest::MathHost;
using mathtest::Matrix;
using mathtest::Real;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

struct Reduction {
    int operation;
    Matrix input;
    double expected;  // not a number: a not-a-number result
};

TEST(ItemsOperation, ReducesEveryItemToOneRealScalar) {
    const Matrix oneToFour = Int(1, 4, {1, 2, 3, 4});
    const Reduction cases[] = {
        {0, oneToFour, 4.0},
        {1, oneToFour, 1.0},
        {2, oneToFour, 10.0},
        {3, oneToFour, 2.5},
        {4, oneToFour, 1.6666666666666665},
        {5, oneToFour, 1.2909944487358056},
        {6, oneToFour, 2.7386127875258306},
        {2, Int(1, 2, {INT_MAX, 1}), -2147483648.0},
        {0, Real(1, 3, {1, NAN, 5}), 5},
        {1, Real(1, 3, {NAN, -1, 5}), NAN},
        {3, Real(2, 1, {0.5, 1.5}), 1.0},
    };
    for (const Reduction& c : cases) {
        SCOPED_TRACE(c.operation);
        MathHost host(CLSID_MathMatrixItemsOperation);
        host.Connect();
        ASSERT_EQ(host.SetInt(0, c.operation), S_OK);
        ASSERT_EQ(host.Lock({c.input}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_TRUE(host.ScalarValid());
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(host.ScalarOutput()));
        } else {
            EXPECT_EQ(host.ScalarOutput(), c.expected);
        }
    }
}

// An invalid matrix, one without items, an operation without a reduction, or the sample variance
// or deviation of a single item (which has none): an invalid result.
TEST(ItemsOperation, GivesAnInvalidResultWhenThereIsNothingToReduce) {
    const struct {
        int operation;
        Matrix input;
    } cases[] = {{2, Invalid(Int(1, 2, {1, 2}))},
                 {2, Real(0, 3, {})},
                 {9, Int(1, 1, {1})},
                 {4, Real(1, 1, {3})},
                 {5, Int(1, 1, {3})}};
    for (const auto& c : cases) {
        MathHost host(CLSID_MathMatrixItemsOperation);
        host.Connect();
        host.SetInt(0, c.operation);
        ASSERT_EQ(host.Lock({c.input}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_FALSE(host.ScalarValid());
    }
}

TEST(ItemsOperation, AnOperationChangedAfterInitReducesTheInitialisedSize) {
    MathHost host(CLSID_MathMatrixItemsOperation);
    host.Connect();
    ASSERT_EQ(host.Lock({Real(1, 3, {1, 2, 6})}), S_OK);
    host.SetInt(0, 3);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.ScalarOutput(), 3.0);
}

struct Saturation {
    int condition;
    double threshold;
    Matrix input;
    Matrix expected;
};

TEST(Saturate, ClampsEntriesWhereTheyStand) {
    const Saturation cases[] = {
        {2, -3, Real(1, 4, {-5, 0, 7, NAN}), Real(1, 4, {-3, 0, 3, NAN})},
        {2, 2.9, Int(1, 3, {-5, 1, 7}), Int(1, 3, {-2, 1, 2})},
        {0, 1.5, Real(1, 3, {1, 2, NAN}), Real(1, 3, {1.5, 2, NAN})},
        {1, -1.5, Int(1, 3, {-3, -1, 4}), Int(1, 3, {-3, -1, -1})},
        {3, 0, Real(1, 2, {-9, 9}), Real(1, 2, {-9, 9})},
        {2, INT_MIN, Int(1, 2, {INT_MIN, INT_MAX}), Int(1, 2, {-INT_MAX, INT_MAX})},
        {0, 5, Invalid(Int(1, 1, {1})), Invalid(Int(1, 1, {1}))},
    };
    for (const Saturation& c : cases) {
        SCOPED_TRACE(c.condition);
        MathHost host(CLSID_MathMatrixSaturate);
        host.Connect();
        host.SetInt(0, c.condition);
        host.SetDouble(1, c.threshold);
        ASSERT_EQ(host.Lock({c.input}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Output(), c.expected);
    }
}

TEST(Saturate, AnUndefinedConditionFailsThePassSilently) {
    MathHost host(CLSID_MathMatrixSaturate);
    host.Connect();
    host.SetInt(0, 4);
    ASSERT_EQ(host.Lock({Int(1, 1, {1})}), S_OK);
    EXPECT_EQ(host.Execute(), E_FAIL);
    EXPECT_TRUE(host.manager.Messages().empty());
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

struct Handling {
    int action;
    Matrix input;
    bool published;
    Matrix expected;  // what the output holds when it is published
};

TEST(InvalidHandler, PassesFillsBlocksOrInvalidatesByTheFlag) {
    const Matrix valid = Int(1, 2, {4, 5});
    const Matrix invalid = Invalid(Int(1, 2, {4, 5}));
    const Handling cases[] = {
        {0, invalid, true, invalid},
        {1, invalid, true, Int(1, 2, {1, 1})},
        {1, valid, true, valid},
        {2, invalid, false, {}},
        {2, valid, true, valid},
        {3, valid, false, {}},
        {3, Invalid(Real(1, 2, {4, 5})), true, Real(1, 2, {1.5, 1.5})},
        {4, valid, true, invalid},
        {7, invalid, true, Int(1, 2, {4, 5})},
    };
    for (const Handling& c : cases) {
        SCOPED_TRACE(c.action);
        MathHost host(CLSID_MathMatrixInvalidHandler);
        host.Connect();
        host.SetInt(0, c.action);
        host.SetDouble(1, 1.5);
        ASSERT_EQ(host.Lock({c.input}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.scheduler.Published(0).size(), c.published ? 1u : 0u);
        if (c.published) {
            EXPECT_EQ(host.Output(), c.expected);
        }
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
}

}  // namespace
