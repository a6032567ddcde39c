// BinaryOp and ConstOp on real scalar objects: every operation in both forms, the operations
// without a value, the integer wrap, mixed input kinds, invalid inputs and the icon that follows
// the operation.
#include <gtest/gtest.h>

#include <climits>

#include "arithmetic_blocks.h"
#include "scalar_host.h"

namespace {

using mathtest::BlockUnderTest;
using mathtest::Published;

struct Case {
    int op;
    double a;
    double b;
    bool realForm;
    double expected;
    bool valid = true;
};

// a and b are integers in the integer form, reals in the real form.
Published RunBinaryOp(const Case& c) {
    BlockUnderTest host(new CBinaryOp);
    if (c.realForm) {
        host.scheduler.SetReal(0, c.a);
        host.scheduler.SetReal(1, c.b);
    } else {
        host.scheduler.SetInt(0, static_cast<int>(c.a));
        host.scheduler.SetInt(1, static_cast<int>(c.b));
    }
    EXPECT_EQ(host.SetInt(0, c.op), S_OK);
    EXPECT_EQ(host.Ready(), S_OK);
    EXPECT_EQ(host.Execute(), S_OK);
    return host.scheduler.Last();
}

void ExpectResult(const Published& p, const Case& c, const char* block) {
    const std::string what = std::string(block) + " op " + std::to_string(c.op) + " (" +
                             std::to_string(c.a) + ", " + std::to_string(c.b) + ")" +
                             (c.realForm ? " real" : " integer");
    EXPECT_EQ(p.valid, c.valid) << what;
    EXPECT_EQ(p.isReal, c.realForm) << what;
    if (!c.valid)
        return;
    if (c.realForm)
        EXPECT_DOUBLE_EQ(p.real, c.expected) << what;
    else
        EXPECT_EQ(p.integer, static_cast<int>(c.expected)) << what;
}

TEST(BinaryOp, EveryOperationInBothFormsOnSevenAndTwo) {
    const Case cases[] = {
        // integer form, 7 and 2
        {0, 7, 2, false, 9},
        {1, 7, 2, false, 5},
        {2, 7, 2, false, 14},
        {3, 7, 2, false, 3},
        {4, 7, 2, false, -5},
        {5, 7, 2, false, 0},
        {6, 7, 2, false, 49},
        {7, 7, 2, false, 128},
        {8, 7, 2, false, 7},
        {9, 7, 2, false, 2},
        {10, 7, 2, false, 1},
        {11, 7, 2, false, 2},
        // integer form, -7 and 2: quotients and remainders truncate toward zero
        {0, -7, 2, false, -5},
        {1, -7, 2, false, -9},
        {2, -7, 2, false, -14},
        {3, -7, 2, false, -3},
        {4, -7, 2, false, 9},
        {5, -7, 2, false, 0},
        {6, -7, 2, false, 49},
        {7, -7, 2, false, 0},
        {8, -7, 2, false, 2},
        {9, -7, 2, false, -7},
        {10, -7, 2, false, -1},
        {11, -7, 2, false, 2},
        // real form
        {0, 7, 2, true, 9},
        {1, 7, 2, true, 5},
        {2, 7, 2, true, 14},
        {3, 7, 2, true, 3.5},
        {4, 7, 2, true, -5},
        {5, 7, 2, true, 2.0 / 7},
        {6, 7, 2, true, 49},
        {7, 7, 2, true, 128},
        {8, 7, 2, true, 7},
        {9, 7, 2, true, 2},
        {10, 7, 2, true, 1},
        {11, 7, 2, true, 2},
        {3, -7, 2, true, -3.5},
        {5, -7, 2, true, 2.0 / -7},
        {7, -7, 2, true, 0.0078125},
        {10, -7, 2, true, -1},
        {11, -7, 2, true, 2},
        // operations without a value
        {3, 7, 0, false, 0, false},
        {3, 7, 0, true, 0, false},
        {5, 0, 7, false, 0, false},
        {6, 0, -1, false, 0, false},
        {6, 0, -1, true, 0, false},
        {7, -1, 0, true, 0, false},
        {10, 7, 0, false, 0, false},
        {10, 7, 0, true, 0, false},
        {11, 0, 7, true, 0, false},
        // 32-bit wrap, with defined results at the edges
        {0, INT_MAX, 1, false, INT_MIN},
        {2, 65536, 65536, false, 0},
        {3, INT_MIN, -1, false, INT_MIN},
        {6, 2, 40, false, INT_MAX},
    };
    for (const Case& c : cases)
        ExpectResult(RunBinaryOp(c), c, "BinaryOp");
}

TEST(BinaryOp, TheFirstInputFixesTheForm) {
    {
        BlockUnderTest host(new CBinaryOp);
        host.scheduler.SetInt(0, 0);
        host.scheduler.SetReal(1, 2.9);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const Published p = host.scheduler.Last();
        EXPECT_FALSE(p.isReal);
        EXPECT_EQ(p.integer, 2);
    }
    {
        BlockUnderTest host(new CBinaryOp);
        host.scheduler.SetReal(0, 0.0);
        host.scheduler.SetInt(1, 3);
        host.SetInt(0, 3);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const Published p = host.scheduler.Last();
        EXPECT_TRUE(p.isReal);
        EXPECT_TRUE(p.valid);
        EXPECT_EQ(p.real, 0.0);
    }
}

TEST(BinaryOp, AnInvalidFirstInputInvalidatesWithoutReadingTheSecond) {
    BlockUnderTest host(new CBinaryOp);
    host.scheduler.SetInt(0, 7, false);
    host.scheduler.SetInt(1, 2);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_FALSE(host.scheduler.Last().valid);
    EXPECT_EQ(host.scheduler.CountOf("LockInput"), 1);
    EXPECT_TRUE(host.manager.Messages().empty());

    host.scheduler.SetInt(0, 7);
    host.scheduler.SetInt(1, 2, false);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_FALSE(host.scheduler.Last().valid);
}

TEST(BinaryOp, TheIconFollowsTheOperationAndUnknownOperationsAreRefused) {
    BlockUnderTest host(new CBinaryOp);
    EXPECT_EQ(host.SetInt(0, 6), S_OK);
    const auto calls = host.manager.record.Entries();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().name, "SetIcon");
    EXPECT_EQ(calls.back().args, std::vector<std::string>{"6"});
    EXPECT_EQ(host.SetInt(0, 12), E_FAIL);
    EXPECT_EQ(host.SetInt(1, 0), E_FAIL);
    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(host.block->GetBlockInfo(&info), S_OK);
    ASSERT_EQ(info->iNumIcons, 12);
    EXPECT_EQ(info->lpdwIconResource[6], 22086u);
    EXPECT_EQ(info->pInput[0].dwFlags, 3u);
    EXPECT_EQ(info->pInput[1].dwFlags, 2u);
}

Published RunConstOp(int op, double constant, bool realInput, double input) {
    BlockUnderTest host(new CConstOp);
    host.scheduler.MakeInPlace(0, 0);
    if (realInput)
        host.scheduler.SetReal(0, input);
    else
        host.scheduler.SetInt(0, static_cast<int>(input));
    EXPECT_EQ(host.SetDouble(0, constant), S_OK);
    EXPECT_EQ(host.SetInt(1, op), S_OK);
    EXPECT_EQ(host.Ready(), S_OK);
    EXPECT_EQ(host.Execute(), S_OK);
    return host.scheduler.Last();
}

TEST(ConstOp, TruncatesTheConstantWhereTheIntegerFormAsksAndKeepsItElsewhere) {
    struct ConstCase {
        int op;
        double constant;
        bool realInput;
        double input;
        double expected;
        bool valid = true;
    };
    const ConstCase cases[] = {
        {0, 2.5, false, 5, 7},        {6, 2.5, false, 5, 55},     {10, 2.5, false, 5, 0},
        {3, 0.5, false, 5, 0, false}, {10, 0.5, false, 5, 0},     {10, 0.0, false, 5, 0, false},
        {12, 0, false, -4, 4},        {12, 0, true, -0.25, 0.25}, {0, 2.5, true, 5, 7.5},
        {4, 2, false, 7, -5},         {5, 14, false, 7, 2},       {7, 2, false, 7, 128},
        {11, 2, false, 7, 2},         {8, 2.9, false, 2, 2},      {9, 2, true, 7, 2},
        {3, 2, true, 7, 3.5},         {7, 0, true, -1, 0, false},
    };
    for (const ConstCase& c : cases) {
        const Published p = RunConstOp(c.op, c.constant, c.realInput, c.input);
        const std::string what = "op " + std::to_string(c.op) + " constant " +
                                 std::to_string(c.constant) + " input " + std::to_string(c.input);
        EXPECT_EQ(p.valid, c.valid) << what;
        EXPECT_EQ(p.isReal, c.realInput) << what;
        if (!c.valid)
            continue;
        if (c.realInput)
            EXPECT_DOUBLE_EQ(p.real, c.expected) << what;
        else
            EXPECT_EQ(p.integer, static_cast<int>(c.expected)) << what;
    }
}

TEST(ConstOp, AnInvalidInputStaysInvalid) {
    BlockUnderTest host(new CConstOp);
    host.scheduler.MakeInPlace(0, 0);
    host.scheduler.SetInt(0, 3, false);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_FALSE(host.scheduler.Last().valid);
}

}  // namespace
