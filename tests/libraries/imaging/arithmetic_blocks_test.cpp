// MonadicArithmeticOp and DyadicArithmeticOp: every operation in each depth it accepts against the
// oracle, the values the blocks take (truncated for integer images), "Multiply scale" refused or
// tolerated by depth, and the absolute difference's working images.
#include <gtest/gtest.h>

#include "dyadic_arithmetic.h"
#include "image_fixture.h"
#include "image_host.h"
#include "monadic_arithmetic.h"
#include "operation_table.h"

namespace {

using imagingtest::BlockUnderTest;
using imagingtest::Format;
using ztr::ipl::testing::At;
using ztr::ipl::testing::SetAt;
using namespace optest;

struct Operation {
    int index;
    const char* name;
};

TEST(MonadicArithmeticOp, EveryOperationInEachDepthAgreesWithTheOracle) {
    OperationTable table("monadic_arithmetic");
    const Operation operations[] = {{CMonadicArithmeticOp::kAdd, "Add"},
                                    {CMonadicArithmeticOp::kMultiply, "Multiply"},
                                    {CMonadicArithmeticOp::kMultiplyScale, "MultiplyScale"},
                                    {CMonadicArithmeticOp::kSquare, "Square"},
                                    {CMonadicArithmeticOp::kSubtract, "Subtract"},
                                    {CMonadicArithmeticOp::kSubtractInverse, "SubtractInverse"}};
    for (const Operation& op : operations) {
        for (const Depth& depth : kAllDepths) {
            const bool scaled = op.index == CMonadicArithmeticOp::kMultiplyScale;
            if (scaled && depth.code != IPL_DEPTH_8U && depth.code != IPL_DEPTH_16U)
                continue;
            for (const double value : {2.7, -40.5, 300.25}) {
                table.Run([] { return new CMonadicArithmeticOp; }, 1, op.name, depth, value,
                          [&](BlockUnderTest& host) {
                              ASSERT_EQ(host.SetInt(0, op.index), S_OK);
                              ASSERT_EQ(host.SetDouble(1, value), S_OK);
                          });
            }
        }
    }
    table.ExpectAgreement();
}

TEST(DyadicArithmeticOp, EveryOperationInEachDepthAgreesWithTheOracle) {
    OperationTable table("dyadic_arithmetic");
    const Operation operations[] = {{CDyadicArithmeticOp::kAdd, "Add"},
                                    {CDyadicArithmeticOp::kSubtract, "Subtract"},
                                    {CDyadicArithmeticOp::kSubtractInverse, "SubtractInverse"},
                                    {CDyadicArithmeticOp::kSubtractAbsolute, "SubtractAbsolute"},
                                    {CDyadicArithmeticOp::kMultiply, "Multiply"},
                                    {CDyadicArithmeticOp::kMultiplyScale, "MultiplyScale"}};
    for (const Operation& op : operations) {
        for (const Depth& depth : kAllDepths) {
            const bool scaled = op.index == CDyadicArithmeticOp::kMultiplyScale;
            if (scaled && depth.code != IPL_DEPTH_8U && depth.code != IPL_DEPTH_16U)
                continue;
            table.Run([] { return new CDyadicArithmeticOp; }, 2, op.name, depth, 0,
                      [&](BlockUnderTest& host) { ASSERT_EQ(host.SetInt(0, op.index), S_OK); });
        }
    }
    table.ExpectAgreement();
}

// The values the blocks are described by: an 8-bit image adds the truncated value, a float image
// the value itself, and the integer results saturate.
TEST(MonadicArithmeticOp, IntegerImagesTakeTheTruncatedValueAndSaturate) {
    struct Case {
        int depth;
        int operation;
        double value;
        double pixel;
        double expected;
    } cases[] = {
        {IPL_DEPTH_8U, CMonadicArithmeticOp::kAdd, 2.7, 10, 12},
        {IPL_DEPTH_8U, CMonadicArithmeticOp::kAdd, -2.7, 10, 8},
        {IPL_DEPTH_32F, CMonadicArithmeticOp::kAdd, 2.7, 10, 10 + 2.7F},
        {IPL_DEPTH_8U, CMonadicArithmeticOp::kSubtractInverse, 10, 4, 6},
        {IPL_DEPTH_8U, CMonadicArithmeticOp::kSubtractInverse, 10, 200, 0},
        {IPL_DEPTH_8U, CMonadicArithmeticOp::kSubtract, 10, 4, 0},
        {IPL_DEPTH_32S, CMonadicArithmeticOp::kAdd, 1e12, 5, 2147483647.0},
    };
    for (const Case& c : cases) {
        BlockUnderTest host(new CMonadicArithmeticOp);
        IplImage* image = host.scheduler.SetInput(0, Format(3, 2, c.depth));
        host.scheduler.MakeInPlace(0);
        SetAt(*image, 1, 1, 0, c.pixel);
        ASSERT_EQ(host.SetInt(0, c.operation), S_OK);
        ASSERT_EQ(host.SetDouble(1, c.value), S_OK);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_FLOAT_EQ(At(*image, 1, 1), c.expected)
            << "operation " << c.operation << " value " << c.value << " pixel " << c.pixel;
        EXPECT_TRUE(host.TakeErrors().empty());
    }
}

TEST(MonadicArithmeticOp, KeepsTheValueItWasGiven) {
    BlockUnderTest host(new CMonadicArithmeticOp);
    EXPECT_EQ(host.GetDouble(1), 0.0);
    for (const double value : {2.7, -1e300, 1e300, 0.5}) {
        ASSERT_EQ(host.SetDouble(1, value), S_OK);
        EXPECT_EQ(host.GetDouble(1), value);
    }
}

// "Multiply scale" needs unsigned 8 or 16 bits: once a Check saw another depth, choosing it is
// refused; chosen before, the Check only warns and each pass reports the image layer's refusal.
TEST(DyadicArithmeticOp, MultiplyScaleOnOtherDepthsIsRefusedOnceCheckedAndWarnedBefore) {
    const std::string refusal =
        "The MultiplyScale operation is implemented only for 8-bit and 16-bit unsigned data "
        "types\n";
    {
        BlockUnderTest host(new CDyadicArithmeticOp);
        EXPECT_EQ(host.SetInt(0, CDyadicArithmeticOp::kMultiplyScale), S_OK)
            << "no Check has seen a depth yet";
        host.scheduler.SetInput(0, Format(4, 3, IPL_DEPTH_8S));
        host.scheduler.SetInput(1, Format(4, 3, IPL_DEPTH_8S));
        host.scheduler.MakeInPlace(0);
        ASSERT_EQ(host.Ready(), S_OK);
        const auto messages = host.TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, refusal);
        EXPECT_EQ(messages[0].level, ZTRM_WARNING_LEVEL);
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(host.Execute(), S_OK);
            EXPECT_EQ(host.TakeErrors().size(), 1u) << "one image-layer report a pass";
        }
        EXPECT_EQ(host.SetInt(0, CDyadicArithmeticOp::kAdd), S_OK);
        host.TakeIcons();
        EXPECT_EQ(host.SetInt(0, CDyadicArithmeticOp::kMultiplyScale), E_FAIL);
        EXPECT_EQ(host.TakeErrors(), std::vector<std::string>{refusal});
        EXPECT_EQ(host.GetInt(0), CDyadicArithmeticOp::kAdd);
        EXPECT_TRUE(host.TakeIcons().empty());
    }
    {
        BlockUnderTest host(new CDyadicArithmeticOp);
        host.scheduler.SetInput(0, Format(4, 3, IPL_DEPTH_16U));
        host.scheduler.SetInput(1, Format(4, 3, IPL_DEPTH_16U));
        ASSERT_EQ(host.Ready(), S_OK);
        EXPECT_EQ(host.SetInt(0, CDyadicArithmeticOp::kMultiplyScale), S_OK);
    }
}

TEST(DyadicArithmeticOp, AbsoluteDifferenceIsTheSameWhicheverInputHoldsWhich) {
    for (const bool swapped : {false, true}) {
        BlockUnderTest host(new CDyadicArithmeticOp);
        IplImage* a = host.scheduler.SetInput(0, Format(2, 1, IPL_DEPTH_8U));
        IplImage* b = host.scheduler.SetInput(1, Format(2, 1, IPL_DEPTH_8U));
        host.scheduler.MakeInPlace(0);
        SetAt(*a, 0, 0, 0, swapped ? 100 : 30);
        SetAt(*b, 0, 0, 0, swapped ? 30 : 100);
        ASSERT_EQ(host.SetInt(0, CDyadicArithmeticOp::kSubtractAbsolute), S_OK);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(At(*a, 0, 0), 70);
    }
}

// The sum of two saturated differences is the absolute difference only where the depth clips at
// zero; signed and floating-point images get it as well.
TEST(DyadicArithmeticOp, AbsoluteDifferenceHoldsForSignedAndFloatImages) {
    const struct {
        int depth;
        double a;
        double b;
        double expected;
    } cases[] = {{IPL_DEPTH_8S, -100, 50, 127}, {IPL_DEPTH_8S, 20, -5, 25},
                 {IPL_DEPTH_16S, -3, 4, 7},     {IPL_DEPTH_32S, 5, -6, 11},
                 {IPL_DEPTH_32F, 1.5, 4, 2.5},  {IPL_DEPTH_32F, 4, 1.5, 2.5},
                 {IPL_DEPTH_16U, 30, 100, 70}};
    for (const auto& c : cases) {
        BlockUnderTest host(new CDyadicArithmeticOp);
        IplImage* a = host.scheduler.SetInput(0, Format(1, 1, c.depth));
        IplImage* b = host.scheduler.SetInput(1, Format(1, 1, c.depth));
        host.scheduler.MakeInPlace(0);
        SetAt(*a, 0, 0, 0, c.a);
        SetAt(*b, 0, 0, 0, c.b);
        ASSERT_EQ(host.SetInt(0, CDyadicArithmeticOp::kSubtractAbsolute), S_OK);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(At(*a, 0, 0), c.expected) << "|" << c.a << " - " << c.b << "|";
    }
}

// The working images follow the operation: made by the first absolute difference, dropped by the
// next pass of another operation and by Done, made again by the next run.
TEST(DyadicArithmeticOp, AbsoluteDifferenceKeepsWorkingImagesOnlyWhileItRuns) {
    BlockUnderTest host(new CDyadicArithmeticOp);
    IplImage* a = host.scheduler.SetInput(0, Format(2, 1, IPL_DEPTH_8U));
    IplImage* b = host.scheduler.SetInput(1, Format(2, 1, IPL_DEPTH_8U));
    host.scheduler.MakeInPlace(0);
    ASSERT_EQ(host.SetInt(0, CDyadicArithmeticOp::kSubtractAbsolute), S_OK);
    for (int run = 0; run < 2; ++run) {
        SetAt(*a, 0, 0, 0, 30);
        SetAt(*b, 0, 0, 0, 100);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(At(*a, 0, 0), 70);
        SetAt(*a, 0, 0, 0, 100);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(At(*a, 0, 0), 0) << "|100 - 100|";
        ASSERT_EQ(host.SetInt(0, CDyadicArithmeticOp::kAdd), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(At(*a, 0, 0), 100) << "0 + 100";
        ASSERT_EQ(host.SetInt(0, CDyadicArithmeticOp::kSubtractAbsolute), S_OK);
        EXPECT_EQ(host.block->Done(), S_OK);
    }
    EXPECT_TRUE(host.TakeErrors().empty());
}

}  // namespace
