// The scalar logical and bitwise blocks: operations by table (unordered reals, truncated values,
// bit indexes from any int), the type checks of Init and Check, and what invalid inputs and
// undefined operations leave.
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

const CLSID* const kBinaryLogical = &CLSID_MathScalarBinaryOpLogical;
const CLSID* const kUnaryLogical = &CLSID_MathScalarUnaryOpLogical;
const CLSID* const kBinaryBitwise = &CLSID_MathScalarBinaryOpBitwise;
const CLSID* const kUnaryBitwise = &CLSID_MathScalarUnaryOpBitwise;

struct Case {
    const char* name;
    const CLSID* block;
    int operation;
    double value;  // the "Value" parameter of the unary blocks
    std::vector<Scalar> inputs;
    Scalar expected;
    const char* error = "";
};

class ScalarOperation : public ::testing::TestWithParam<Case> {};

TEST_P(ScalarOperation, RewritesInputAWhereItStands) {
    const Case& c = GetParam();
    ScalarHost host(*c.block);
    host.Connect();
    ASSERT_EQ(host.SetInt(0, c.operation), S_OK);
    // An operation outside the table has no face to show.
    EXPECT_EQ(host.manager.Calls(),
              *c.error ? std::vector<std::string>{}
                       : std::vector<std::string>{"SetIcon " + std::to_string(c.operation)});
    if (c.inputs.size() == 1) {
        const HRESULT set = *c.block == *kUnaryBitwise ? host.SetInt(1, static_cast<int>(c.value))
                                                       : host.SetDouble(1, c.value);
        ASSERT_EQ(set, S_OK);
    }
    ASSERT_EQ(host.LockScalars(c.inputs), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Out(), c.expected);
    EXPECT_EQ(host.PublishedCount(), 1u);
    EXPECT_EQ(host.TakeTexts(ZTRM_ERROR_LEVEL),
              *c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Logical, ScalarOperation,
    ::testing::Values(
        Case{"IntEqual", kBinaryLogical, 0, 0, {Int(4), Int(4)}, Int(1)},
        Case{"IntGreaterNegative", kBinaryLogical, 2, 0, {Int(-1), Int(INT_MIN)}, Int(1)},
        Case{"RealLessEqual", kBinaryLogical, 5, 0, {Real(2.5), Real(2.5)}, Real(1)},
        Case{"RealLess", kBinaryLogical, 4, 0, {Real(3), Real(-3)}, Real(0)},
        Case{"NanOnlyDiffers", kBinaryLogical, 1, 0, {Real(NAN), Real(1)}, Real(1)},
        Case{"NanIsNotEqual", kBinaryLogical, 0, 0, {Real(NAN), Real(NAN)}, Real(0)},
        Case{"NanIsNotGreaterEqual", kBinaryLogical, 3, 0, {Real(1), Real(NAN)}, Real(0)},
        Case{"BinaryUndefined",
             kBinaryLogical,
             6,
             0,
             {Int(4), Int(5)},
             Int(4),
             "Undefined operation\n"},
        Case{"UnaryTruncatesValue", kUnaryLogical, 0, 3.9, {Int(3)}, Int(1)},
        Case{"UnaryTruncatesNegativeValue", kUnaryLogical, 3, -2.5, {Int(-2)}, Int(1)},
        Case{"UnaryReal", kUnaryLogical, 2, 3.9, {Real(3.95)}, Real(1)},
        Case{"UnaryRealNan", kUnaryLogical, 4, 1, {Real(NAN)}, Real(0)},
        Case{"UnaryNop", kUnaryLogical, 6, 1, {Real(7.5)}, Real(7.5)},
        Case{"UnaryUndefined", kUnaryLogical, -1, 1, {Int(7)}, Int(7), "Undefined operation\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Bitwise, ScalarOperation,
    ::testing::Values(
        Case{"Nop", kBinaryBitwise, 0, 0, {Int(12), Int(10)}, Int(12)},
        Case{"And", kBinaryBitwise, 1, 0, {Int(12), Int(10)}, Int(8)},
        Case{"Or", kBinaryBitwise, 2, 0, {Int(12), Int(10)}, Int(14)},
        Case{"Xor", kBinaryBitwise, 3, 0, {Int(12), Int(10)}, Int(6)},
        Case{"Nand", kBinaryBitwise, 4, 0, {Int(12), Int(10)}, Int(-9)},
        Case{"Nor", kBinaryBitwise, 5, 0, {Int(12), Int(10)}, Int(-15)},
        Case{"Not", kBinaryBitwise, 6, 0, {Int(INT_MAX), Int(10)}, Int(INT_MIN)},
        Case{"BinaryUndefined",
             kBinaryBitwise,
             7,
             0,
             {Int(12), Int(10)},
             Int(12),
             "Undefined operation\n"},
        Case{"UnaryAnd", kUnaryBitwise, 1, 6, {Int(3)}, Int(2)},
        Case{"UnaryNor", kUnaryBitwise, 6, 6, {Int(3)}, Int(-8)},
        Case{"OneCountOfMinusOne", kUnaryBitwise, 7, 0, {Int(-1)}, Int(32)},
        Case{"ZeroCountOfMinusOne", kUnaryBitwise, 8, 0, {Int(-1)}, Int(0)},
        Case{"GetBitOfMinusOneIsBitOne", kUnaryBitwise, 9, -1, {Int(2)}, Int(1)},
        Case{"SetBit31", kUnaryBitwise, 10, 31, {Int(0)}, Int(INT_MIN)},
        Case{"ClearBitOfIntMinIsBitZero", kUnaryBitwise, 11, INT_MIN, {Int(3)}, Int(2)},
        Case{"LeftShiftBy33IsByOne", kUnaryBitwise, 12, 33, {Int(5)}, Int(10)},
        Case{"LeftShiftByMinusThree", kUnaryBitwise, 12, -3, {Int(1)}, Int(8)},
        Case{"LeftShiftIntoTheSign", kUnaryBitwise, 12, 1, {Int(INT_MAX)}, Int(-2)},
        Case{"RightShiftKeepsTheSign", kUnaryBitwise, 13, 1, {Int(-8)}, Int(-4)},
        Case{"SwapEndian", kUnaryBitwise, 14, 0, {Int(0x04030201)}, Int(0x01020304)},
        Case{"UnaryUndefined", kUnaryBitwise, 15, 0, {Int(9)}, Int(9), "Undefined operation\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// An invalid input leaves the output as the host handed it: input A's object with its value and
// flag, not marked by the block.
TEST(ScalarLogicalBlocks, AnInvalidInputLeavesInputAAsItCame) {
    const struct {
        const CLSID* block;
        std::vector<Scalar> inputs;
    } cases[] = {
        {kBinaryLogical, {Invalid(Int(4)), Int(4)}}, {kBinaryLogical, {Int(4), Invalid(Int(4))}},
        {kBinaryBitwise, {Int(4), Invalid(Int(1))}}, {kUnaryLogical, {Invalid(Real(4))}},
        {kUnaryBitwise, {Invalid(Int(4))}},
    };
    for (const auto& c : cases) {
        ScalarHost host(*c.block);
        host.Connect();
        host.SetInt(0, 4);
        ASSERT_EQ(host.LockScalars(c.inputs), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Out(), c.inputs[0]);
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
}

TEST(ScalarLogicalBlocks, RefuseInputsOfTheWrongType) {
    const struct {
        const CLSID* block;
        std::vector<Scalar> inputs;
        ZTR_ERROR_LEVEL level;
        const char* error;
    } cases[] = {
        {kBinaryLogical,
         {Int(1), Real(1)},
         ZTRM_ERROR_LEVEL,
         "Input type mismatch (integer/double)\n"},
        {kBinaryLogical,
         {Real(1), Int(1)},
         ZTRM_ERROR_LEVEL,
         "Input type mismatch (integer/double)\n"},
        {kBinaryBitwise,
         {Real(1), Int(1)},
         ZTRM_SEVERE_ERROR_LEVEL,
         "Can only work on integer numbers\n"},
        {kBinaryBitwise,
         {Int(1), Real(1)},
         ZTRM_SEVERE_ERROR_LEVEL,
         "Can only work on integer numbers\n"},
        {kUnaryBitwise, {Real(1)}, ZTRM_SEVERE_ERROR_LEVEL, "Can only work on integer numbers\n"},
        {kBinaryLogical, {}, ZTRM_ERROR_LEVEL, "Unable to access input initialization data\n"},
        {kUnaryLogical,
         {},
         ZTRM_SEVERE_ERROR_LEVEL,
         "Unable to access input initialization data\n"},
        {kBinaryBitwise,
         {},
         ZTRM_SEVERE_ERROR_LEVEL,
         "Unable to access input initialization data\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        ScalarHost host(*c.block);
        host.Connect();
        EXPECT_EQ(host.LockScalars(c.inputs), E_FAIL);
        EXPECT_EQ(host.TakeTexts(c.level), std::vector<std::string>{c.error});
    }
}

}  // namespace
