// The logical and bitwise blocks: comparisons (with unordered reals) and bit operations by table,
// the type and size checks of Init and Check, and what invalid inputs let through.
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

constexpr double kMin = INT_MIN;

struct Case {
    const char* name;
    const CLSID* block;
    int operation;
    double value;  // the "Value" parameter of the unary blocks
    std::vector<Matrix> inputs;
    Matrix expected;
    const char* error = "";
};

class InPlaceOperation : public ::testing::TestWithParam<Case> {};

TEST_P(InPlaceOperation, RewritesInputAEntryByEntry) {
    const Case& c = GetParam();
    MathHost host(*c.block);
    host.Connect();
    ASSERT_EQ(host.SetInt(0, c.operation), S_OK);
    if (c.inputs.size() == 1) {
        const HRESULT set = *c.block == CLSID_MathMatrixUnaryOpBitwise
                                ? host.SetInt(1, static_cast<int>(c.value))
                                : host.SetDouble(1, c.value);
        ASSERT_EQ(set, S_OK);
    }
    ASSERT_EQ(host.Lock(c.inputs), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Output(), c.expected);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              *c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

const CLSID* const kBinaryLogical = &CLSID_MathMatrixBinaryOpLogical;
const CLSID* const kUnaryLogical = &CLSID_MathMatrixUnaryOpLogical;
const CLSID* const kBinaryBitwise = &CLSID_MathMatrixBinaryOpBitwise;
const CLSID* const kUnaryBitwise = &CLSID_MathMatrixUnaryOpBitwise;

INSTANTIATE_TEST_SUITE_P(
    Logical, InPlaceOperation,
    ::testing::Values(Case{"RealEqual",
                           kBinaryLogical,
                           0,
                           0,
                           {Real(1, 3, {1, 2, NAN}), Real(1, 3, {1, 3, NAN})},
                           Real(1, 3, {1, 0, 0})},
                      Case{"RealGreaterWithNotANumber",
                           kBinaryLogical,
                           2,
                           0,
                           {Real(1, 2, {2, 3}), Real(1, 2, {NAN, 1})},
                           Real(1, 2, {0, 1})},
                      Case{"RealNotEqualWithNotANumber",
                           kBinaryLogical,
                           1,
                           0,
                           {Real(1, 2, {2, 3}), Real(1, 2, {NAN, 3})},
                           Real(1, 2, {1, 0})},
                      Case{"IntSignedLessEqual",
                           kBinaryLogical,
                           5,
                           0,
                           {Int(1, 3, {kMin, 5, 6}), Int(1, 3, {-1, 5, 5})},
                           Int(1, 3, {1, 1, 0})},
                      Case{"IntGreaterEqualAndLess",
                           kBinaryLogical,
                           4,
                           0,
                           {Int(1, 2, {-3, 4}), Int(1, 2, {-2, 4})},
                           Int(1, 2, {1, 0})},
                      Case{"UndefinedComparison",
                           kBinaryLogical,
                           6,
                           0,
                           {Int(1, 1, {3}), Int(1, 1, {3})},
                           Int(1, 1, {3}),
                           "Undefined operation\n"},
                      // An integer matrix compares with the value truncated: 2.7 is 2.
                      Case{"IntEqualTruncatedValue",
                           kUnaryLogical,
                           0,
                           2.7,
                           {Int(1, 3, {2, 3, -2})},
                           Int(1, 3, {1, 0, 0})},
                      Case{"RealGreaterEqual",
                           kUnaryLogical,
                           3,
                           2.5,
                           {Real(1, 3, {2.5, 2.4, NAN})},
                           Real(1, 3, {1, 0, 0})},
                      Case{"RealNotEqualNotANumber",
                           kUnaryLogical,
                           1,
                           0,
                           {Real(1, 2, {NAN, 0})},
                           Real(1, 2, {1, 0})},
                      Case{
                          "Nop", kUnaryLogical, 6, 0, {Real(1, 2, {NAN, 5})}, Real(1, 2, {NAN, 5})},
                      Case{"EmptyMatrix", kUnaryLogical, 0, 0, {Real(0, 0, {})}, Real(0, 0, {})}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Bitwise, InPlaceOperation,
    ::testing::Values(
        Case{"BinaryAnd",
             kBinaryBitwise,
             1,
             0,
             {Int(1, 2, {12, -1}), Int(1, 2, {10, 5})},
             Int(1, 2, {8, 5})},
        Case{"BinaryOr", kBinaryBitwise, 2, 0, {Int(1, 1, {12}), Int(1, 1, {3})}, Int(1, 1, {15})},
        Case{"BinaryXor", kBinaryBitwise, 3, 0, {Int(1, 1, {12}), Int(1, 1, {10})}, Int(1, 1, {6})},
        Case{"BinaryNand",
             kBinaryBitwise,
             4,
             0,
             {Int(1, 1, {12}), Int(1, 1, {10})},
             Int(1, 1, {-9})},
        Case{
            "BinaryNor", kBinaryBitwise, 5, 0, {Int(1, 1, {12}), Int(1, 1, {3})}, Int(1, 1, {-16})},
        Case{"BinaryNot", kBinaryBitwise, 6, 0, {Int(1, 1, {0}), Int(1, 1, {77})}, Int(1, 1, {-1})},
        Case{
            "BinaryNop", kBinaryBitwise, 0, 0, {Int(1, 1, {12}), Int(1, 1, {77})}, Int(1, 1, {12})},
        Case{"UnaryXor", kUnaryBitwise, 3, 5, {Int(1, 1, {6})}, Int(1, 1, {3})},
        Case{"UnaryNand", kUnaryBitwise, 5, 6, {Int(1, 1, {3})}, Int(1, 1, {-3})},
        Case{"UnaryOneCount", kUnaryBitwise, 7, 0, {Int(1, 3, {-1, 0, 7})}, Int(1, 3, {32, 0, 3})},
        Case{"UnaryZeroCount", kUnaryBitwise, 8, 0, {Int(1, 2, {-1, 1})}, Int(1, 2, {0, 31})},
        // The bit index is |Value| mod 32: 33 reads bit 1.
        Case{"UnaryGetBit", kUnaryBitwise, 9, 33, {Int(1, 2, {2, 1})}, Int(1, 2, {1, 0})},
        Case{"UnarySetBitOfMinusFive", kUnaryBitwise, 10, -5, {Int(1, 1, {0})}, Int(1, 1, {32})},
        Case{"UnarySetBit31", kUnaryBitwise, 10, 31, {Int(1, 1, {0})}, Int(1, 1, {kMin})},
        Case{"UnaryClearBitOfIntMin", kUnaryBitwise, 11, INT_MIN, {Int(1, 1, {3})}, Int(1, 1, {2})},
        Case{"UnaryLeftShift", kUnaryBitwise, 12, 37, {Int(1, 1, {-1})}, Int(1, 1, {-32})},
        Case{"UnaryRightShiftIsArithmetic",
             kUnaryBitwise,
             13,
             1,
             {Int(1, 2, {-8, 8})},
             Int(1, 2, {-4, 4})},
        Case{"UnarySwapEndian",
             kUnaryBitwise,
             14,
             0,
             {Int(1, 1, {0x12345678})},
             Int(1, 1, {0x78563412})},
        Case{"UnaryUndefined",
             kUnaryBitwise,
             15,
             0,
             {Int(1, 1, {5})},
             Int(1, 1, {5}),
             "Undefined operation\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Input B invalid: input A goes on unchanged and valid; input A invalid: it goes on invalid.
TEST(InPlaceOperationValidity, AnInvalidInputComputesNothing) {
    for (const CLSID* block : {kBinaryLogical, kBinaryBitwise}) {
        MathHost host(*block);
        host.Connect();
        host.SetInt(0, 1);
        ASSERT_EQ(host.Lock({Int(1, 2, {12, 3}), Invalid(Int(1, 2, {10, 3}))}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Output(), Int(1, 2, {12, 3}));
        host.Refeed(0, Invalid(Int(1, 2, {12, 3})));
        host.Refeed(1, Int(1, 2, {10, 3}));
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Output(), Invalid(Int(1, 2, {12, 3})));
    }
}

TEST(InPlaceOperationChecks, RefuseInputsOfTheWrongTypeOrSize) {
    struct Refusal {
        const CLSID* block;
        std::vector<Matrix> inputs;
        ZTR_ERROR_LEVEL level;
        const char* text;
    };
    const Refusal refusals[] = {
        {kBinaryLogical,
         {Int(1, 2, {1, 2}), Real(1, 2, {1, 2})},
         ZTRM_ERROR_LEVEL,
         "Matrix type mismatch (integer/double)\n"},
        {kBinaryLogical,
         {Int(1, 2, {1, 2}), Int(2, 1, {1, 2})},
         ZTRM_ERROR_LEVEL,
         "Matrix dimensions mismatch\n"},
        {kBinaryBitwise,
         {Real(1, 2, {1, 2}), Int(1, 2, {1, 2})},
         ZTRM_SEVERE_ERROR_LEVEL,
         "Can only work on integer matrices\n"},
        {kBinaryBitwise,
         {Int(1, 2, {1, 2}), Real(1, 2, {1, 2})},
         ZTRM_SEVERE_ERROR_LEVEL,
         "Can only work on integer matrices\n"},
        {kBinaryBitwise,
         {Int(1, 2, {1, 2}), Int(1, 3, {1, 2, 3})},
         ZTRM_SEVERE_ERROR_LEVEL,
         "Matrix dimensions mismatch\n"},
        {kUnaryBitwise,
         {Real(1, 2, {1, 2})},
         ZTRM_SEVERE_ERROR_LEVEL,
         "Can only work on integer matrices\n"},
        {kUnaryLogical,
         {},
         ZTRM_SEVERE_ERROR_LEVEL,
         "Unable to access input initialization data\n"},
        {kBinaryLogical, {}, ZTRM_ERROR_LEVEL, "Unable to access input initialization data\n"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.text);
        MathHost host(*r.block);
        host.Connect();
        EXPECT_EQ(host.Lock(r.inputs), E_FAIL);
        EXPECT_EQ(host.manager.Texts(r.level), std::vector<std::string>{r.text});
    }
}

}  // namespace
