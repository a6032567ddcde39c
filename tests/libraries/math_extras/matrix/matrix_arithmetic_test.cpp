// BinaryOp and UnaryOp over integer, real and mixed matrices: the operations by table, the
// sentinels of division by zero, wrapping integers, sizes refused at Init and invalid inputs.
#include <gtest/gtest.h>

#include <cfloat>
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

enum { kAdd, kSub, kMolt, kElementsMolt, kElementsDiv, kInvSub, kElementsInvDiv };

constexpr double kMax = INT_MAX;
constexpr double kMin = INT_MIN;
const double kHuge = 1.0 / DBL_MIN;  // the reciprocal of a zero divisor

struct BinaryCase {
    const char* name;
    int operation;
    Matrix a;
    Matrix b;
    Matrix expected;
};

class BinaryOp : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(BinaryOp, ComputesTheOperationInTheFirstInputsType) {
    const BinaryCase& c = GetParam();
    MathHost host(CLSID_MathMatrixBinaryOp);
    host.Connect();
    ASSERT_EQ(host.SetInt(0, c.operation), S_OK);
    ASSERT_EQ(host.Lock({c.a, c.b}), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Output(), c.expected);
    EXPECT_TRUE(host.manager.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BinaryOp,
    ::testing::Values(
        BinaryCase{"IntAddWraps", kAdd, Int(1, 3, {kMax, -5, 7}), Int(1, 3, {1, 5, kMin}),
                   Int(1, 3, {kMin, 0, kMin + 7})},
        BinaryCase{"RealSub", kSub, Real(2, 1, {1.5, -2}), Real(2, 1, {0.25, 3}),
                   Real(2, 1, {1.25, -5})},
        BinaryCase{"IntInvSubWraps", kInvSub, Int(1, 2, {1, 3}), Int(1, 2, {kMin, 10}),
                   Int(1, 2, {kMax, 7})},
        BinaryCase{"RealElementsMolt", kElementsMolt, Real(1, 3, {2, -0.5, 1e300}),
                   Real(1, 3, {4, 4, 1e10}), Real(1, 3, {8, -2, INFINITY})},
        BinaryCase{"IntElementsMoltWraps", kElementsMolt, Int(1, 2, {65536, -3}),
                   Int(1, 2, {65536, 4}), Int(1, 2, {0, -12})},
        // Integer quotients truncate; a zero divisor gives the end of the range on the
        // dividend's side, INT_MIN / -1 wraps.
        BinaryCase{"IntElementsDiv", kElementsDiv, Int(1, 6, {7, -7, 0, 7, kMin, -7}),
                   Int(1, 6, {0, 0, 0, -2, -1, 2}), Int(1, 6, {kMax, kMin, kMax, -3, kMin, -3})},
        BinaryCase{"IntElementsInvDiv", kElementsInvDiv, Int(1, 3, {0, 0, 2}),
                   Int(1, 3, {5, -5, 9}), Int(1, 3, {kMax, kMin, 4})},
        // Real quotients go through the reciprocal; a zero divisor is held at DBL_MIN.
        BinaryCase{"RealElementsDiv", kElementsDiv, Real(1, 4, {1, 3, 2, -2}),
                   Real(1, 4, {4, 3, 0, 0}),
                   Real(1, 4, {0.25, 3 * (1.0 / 3), 2 * kHuge, -kHuge * 2})},
        BinaryCase{"RealElementsInvDiv", kElementsInvDiv, Real(1, 2, {8, -0.0}), Real(1, 2, {2, 1}),
                   Real(1, 2, {0.25, -kHuge})},
        // The matrix product: 2x3 by 3x4 gives 2x4.
        BinaryCase{"RealMolt", kMolt, Real(2, 3, {1, 2, 3, 4, 5, 6}),
                   Real(3, 4, {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1}),
                   Real(2, 4, {1, 2, 3, 6, 4, 5, 6, 15})},
        BinaryCase{"IntMoltWraps", kMolt, Int(1, 2, {65536, 1}), Int(2, 1, {65536, 5}),
                   Int(1, 1, {5})},
        // Mixed entry types: input 2 enters in input 1's type (truncated, or exactly).
        BinaryCase{"IntByRealTruncates", kAdd, Int(1, 2, {10, 10}), Real(1, 2, {2.9, -2.9}),
                   Int(1, 2, {12, 8})},
        BinaryCase{"RealByIntExact", kMolt, Real(1, 2, {0.5, 0.25}), Int(2, 1, {3, 2147483647}),
                   Real(1, 1, {0.5 * 3 + 0.25 * 2147483647.0})},
        BinaryCase{"IntByNotANumber", kAdd, Int(1, 1, {1}), Real(1, 1, {NAN}),
                   Int(1, 1, {kMin + 1})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BinaryOpInit, RefusesSizesThatDoNotFitTheOperation) {
    struct Case {
        int operation;
        Matrix a;
        Matrix b;
        bool accepted;
    };
    const Case cases[] = {
        {kMolt, Real(2, 3, {1, 2, 3, 4, 5, 6}), Real(2, 3, {1, 2, 3, 4, 5, 6}), false},
        {kAdd, Real(2, 3, {1, 2, 3, 4, 5, 6}), Real(2, 3, {1, 2, 3, 4, 5, 6}), true},
        {kElementsDiv, Int(2, 3, {1, 2, 3, 4, 5, 6}), Int(2, 3, {1, 2, 3, 4, 5, 6}), true},
        {kAdd, Real(2, 3, {1, 2, 3, 4, 5, 6}), Real(3, 2, {1, 2, 3, 4, 5, 6}), false},
        {kSub, Int(1, 2, {1, 2}), Int(1, 3, {1, 2, 3}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        MathHost host(CLSID_MathMatrixBinaryOp);
        host.Connect();
        host.SetInt(0, c.operation);
        EXPECT_EQ(host.Lock({c.a, c.b}), c.accepted ? S_OK : E_FAIL);
        const auto errors = host.TakeTexts(ZTRM_ERROR_LEVEL);
        EXPECT_EQ(errors, c.accepted ? std::vector<std::string>{}
                                     : std::vector<std::string>{"Invalid Dimensions\n"});
    }
}

TEST(BinaryOpExecute, AnInvalidInputInvalidatesTheOutputSilently) {
    for (int invalid = 0; invalid < 2; ++invalid) {
        MathHost host(CLSID_MathMatrixBinaryOp);
        host.Connect();
        Matrix a = Int(1, 2, {1, 2});
        Matrix b = Int(1, 2, {3, 4});
        ASSERT_EQ(host.Lock({a, b}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Output(), Int(1, 2, {4, 6}));
        host.Refeed(invalid, Invalid(invalid == 0 ? a : b));
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_FALSE(host.Output().valid);
        EXPECT_TRUE(host.manager.Messages().empty());
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
}

enum { kUAdd, kUSub, kUMul, kUDiv, kUInvSub, kUInvDiv, kUMax, kUMin, kUMod, kUInvMod };

struct UnaryCase {
    const char* name;
    int operation;
    double value;
    Matrix input;
    Matrix expected;
    const char* error;    // the error message of each pass, or ""
    const char* warning;  // the warning of each pass, or ""
};

class UnaryOp : public ::testing::TestWithParam<UnaryCase> {};

TEST_P(UnaryOp, RewritesEveryEntryWithTheValue) {
    const UnaryCase& c = GetParam();
    MathHost host(CLSID_MathMatrixUnaryOp);
    host.Connect();
    ASSERT_EQ(host.SetInt(0, c.operation), S_OK);
    ASSERT_EQ(host.SetDouble(1, c.value), S_OK);
    ASSERT_EQ(host.Lock({c.input}), S_OK);
    for (int pass = 0; pass < 2; ++pass) {
        host.Refeed(0, c.input);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Output(), c.expected);
        const auto errors = host.manager.Texts(ZTRM_ERROR_LEVEL);
        const auto warnings = host.manager.Texts(ZTRM_WARNING_LEVEL);
        EXPECT_EQ(errors,
                  *c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
        EXPECT_EQ(warnings,
                  *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
        host.manager.ClearMessages();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnaryOp,
    ::testing::Values(
        UnaryCase{"IntAddTruncatesTheValue", kUAdd, 2.9, Int(1, 2, {1, kMax}),
                  Int(1, 2, {3, kMin + 1}), "", ""},
        UnaryCase{"RealSub", kUSub, 0.5, Real(1, 2, {1, -1}), Real(1, 2, {0.5, -1.5}), "", ""},
        UnaryCase{"IntMul", kUMul, -3, Int(1, 2, {4, -5}), Int(1, 2, {-12, 15}), "", ""},
        UnaryCase{"RealDivByAFraction", kUDiv, 0.4, Real(1, 2, {1, -2}),
                  Real(1, 2, {1 / 0.4, -2 / 0.4}), "", ""},
        UnaryCase{"IntDivByAFractionIsDivisionByZero", kUDiv, 0.4, Int(1, 2, {1, 2}),
                  Invalid(Int(1, 2, {1, 2})), "Division by zero\n", ""},
        UnaryCase{"RealDivByZero", kUDiv, 0.0, Real(1, 1, {3}), Invalid(Real(1, 1, {3})),
                  "Division by zero\n", ""},
        UnaryCase{"IntDivMinByMinusOneWraps", kUDiv, -1, Int(1, 2, {kMin, 7}),
                  Int(1, 2, {kMin, -7}), "", ""},
        UnaryCase{"RealInvSub", kUInvSub, 1, Real(1, 1, {0.25}), Real(1, 1, {0.75}), "", ""},
        UnaryCase{"RealInvDivOfZeroTakesTheSignOfTheValue", kUInvDiv, -3, Real(1, 2, {0, 2}),
                  Real(1, 2, {-DBL_MAX, -1.5}), "", ""},
        UnaryCase{"RealInvDivOfZeroByAPositiveValueIsDblMax", kUInvDiv, 3, Real(1, 1, {0}),
                  Real(1, 1, {DBL_MAX}), "", ""},
        UnaryCase{"IntInvDivOfZeroTakesTheSignOfTheValue", kUInvDiv, -7, Int(1, 2, {0, 2}),
                  Int(1, 2, {kMin, -3}), "", ""},
        UnaryCase{"IntInvDivOfZeroByAPositiveValueIsIntMax", kUInvDiv, 7, Int(1, 1, {0}),
                  Int(1, 1, {kMax}), "", ""},
        UnaryCase{"RealMaxGivesTheValueForNotANumber", kUMax, 1, Real(1, 3, {0, 2, NAN}),
                  Real(1, 3, {1, 2, 1}), "", ""},
        UnaryCase{"RealMinGivesTheValueForNotANumber", kUMin, 1, Real(1, 3, {0, 2, NAN}),
                  Real(1, 3, {0, 1, 1}), "", ""},
        UnaryCase{"IntMaxMin", kUMin, 1.9, Int(1, 2, {0, 5}), Int(1, 2, {0, 1}), "", ""},
        UnaryCase{"IntModKeepsTheSignOfTheEntry", kUMod, 3, Int(1, 3, {-7, 7, kMin}),
                  Int(1, 3, {-1, 1, -2}), "", ""},
        UnaryCase{"IntModByZero", kUMod, 0.5, Int(1, 1, {7}), Invalid(Int(1, 1, {7})),
                  "Division by zero\n", ""},
        UnaryCase{"IntInvModOfZeroIsIntMax", kUInvMod, 7, Int(1, 3, {0, 3, -1}),
                  Int(1, 3, {kMax, 1, 0}), "", ""},
        UnaryCase{"RealModKeepsTheSignOfTheEntry", kUMod, 3, Real(1, 3, {7.5, -7.5, 2}),
                  Real(1, 3, {1.5, -1.5, 2}), "", ""},
        UnaryCase{"RealModByZero", kUMod, 0, Real(1, 1, {7}), Invalid(Real(1, 1, {7})),
                  "Division by zero\n", ""},
        UnaryCase{"RealInvMod", kUInvMod, 7.5, Real(1, 3, {2, -2, 0}),
                  Real(1, 3, {1.5, 1.5, DBL_MAX}), "", ""},
        UnaryCase{"UndefinedOperationLeavesTheEntries", 10, 3, Int(1, 2, {7, -1}),
                  Int(1, 2, {7, -1}), "Undefined operation\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnaryOpExecute, AnInvalidInputStaysInvalidAndUntouched) {
    MathHost host(CLSID_MathMatrixUnaryOp);
    host.Connect();
    host.SetDouble(1, 5);
    ASSERT_EQ(host.Lock({Invalid(Int(1, 2, {1, 2}))}), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Output(), Invalid(Int(1, 2, {1, 2})));
}

TEST(UnaryOpInit, RefusesAnInputWithoutInitData) {
    MathHost host(CLSID_MathMatrixUnaryOp);
    host.Connect();
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{"Unable to access input initialization data\n"});
}

}  // namespace
