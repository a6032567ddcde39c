// MonadicLogicalOp, DyadicLogicalOp and DyadicComparison: every operation in each depth they
// accept against the oracle, and the comparison's one-bit mask.
#include <gtest/gtest.h>

#include "dyadic_comparison.h"
#include "dyadic_logical.h"
#include "image_fixture.h"
#include "image_host.h"
#include "monadic_logical.h"
#include "operation_table.h"

namespace {

using imagingtest::BlockUnderTest;
using imagingtest::Format;
using ztr::ipl::testing::At;
using ztr::ipl::testing::FillPattern;
using namespace optest;

struct Operation {
    int index;
    const char* name;
};

TEST(MonadicLogicalOp, EveryOperationInEachDepthAgreesWithTheOracle) {
    OperationTable table("monadic_logical");
    const Operation operations[] = {{CMonadicLogicalOp::kLeftShift, "LeftShift"},
                                    {CMonadicLogicalOp::kRightShift, "RightShift"},
                                    {CMonadicLogicalOp::kNot, "Not"},
                                    {CMonadicLogicalOp::kAnd, "And"},
                                    {CMonadicLogicalOp::kOr, "Or"},
                                    {CMonadicLogicalOp::kXor, "Xor"}};
    const Depth depths[] = {k1u, k8u, k8s, k16u, k16s, k32s};
    for (const Operation& op : operations) {
        for (const Depth& depth : depths) {
            // Shift counts within and beyond the element; operands with the sign bit set.
            for (const int value : {3, 40, 0x5A5A5AA5, -2}) {
                const bool shift = op.index == CMonadicLogicalOp::kLeftShift ||
                                   op.index == CMonadicLogicalOp::kRightShift;
                if (shift && value < 0)
                    continue;
                table.Run([] { return new CMonadicLogicalOp; }, 1, op.name, depth,
                          static_cast<unsigned int>(value),
                          [&](BlockUnderTest& host) {
                              ASSERT_EQ(host.SetInt(0, op.index), S_OK);
                              ASSERT_EQ(host.SetInt(1, value), S_OK);
                          });
            }
        }
    }
    table.ExpectAgreement();
}

TEST(DyadicLogicalOp, EveryOperationInEachDepthAgreesWithTheOracle) {
    OperationTable table("dyadic_logical");
    const Operation operations[] = {{CDyadicLogicalOp::kAnd, "And"},
                                    {CDyadicLogicalOp::kOr, "Or"},
                                    {CDyadicLogicalOp::kXor, "Xor"}};
    const Depth depths[] = {k1u, k8u, k8s, k16u, k16s, k32s};
    for (const Operation& op : operations) {
        for (const Depth& depth : depths) {
            table.Run([] { return new CDyadicLogicalOp; }, 2, op.name, depth, 0,
                      [&](BlockUnderTest& host) { ASSERT_EQ(host.SetInt(0, op.index), S_OK); });
        }
    }
    table.ExpectAgreement();
}

TEST(DyadicComparison, EveryRelationInEachDepthAgreesWithTheOracle) {
    OperationTable table("comparison");
    const Operation operations[] = {{CDyadicComparison::kGreater, "Greater"},
                                    {CDyadicComparison::kLess, "Less"},
                                    {CDyadicComparison::kEqual, "Equal"}};
    for (const Operation& op : operations) {
        for (const Depth& depth : kAllDepths) {
            table.Run([] { return new CDyadicComparison; }, 2, op.name, depth, 0,
                      [&](BlockUnderTest& host) { ASSERT_EQ(host.SetInt(0, op.index), S_OK); }, 1);
        }
    }
    table.ExpectAgreement();
}

// The mask is one-bit gray of input 0's size, origin and layout, whatever the inputs' depth; two
// equal images set every bit.
TEST(DyadicComparison, EqualImagesGiveAFullOneBitMask) {
    for (const Depth& depth : kAllDepths) {
        SCOPED_TRACE(depth.label);
        BlockUnderTest host(new CDyadicComparison);
        ZTR_IMAGE_INIT_DATA format = Format(13, 3, depth.code);
        format.bFlipped = TRUE;
        FillPattern(*host.scheduler.SetInput(0, format), 5);
        FillPattern(*host.scheduler.SetInput(1, format), 5);
        ASSERT_EQ(host.SetInt(0, CDyadicComparison::kEqual), S_OK);
        ASSERT_EQ(host.Ready(), S_OK);
        ZTR_IMAGE_INIT_DATA declared{};
        ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared));
        EXPECT_EQ(declared.iDepth, IPL_DEPTH_1U);
        EXPECT_EQ(declared.iNumberOfChannels, 1);
        EXPECT_EQ(declared.eColorModel, ZTR_IMAGE_GRAY);
        EXPECT_EQ(declared.bAlphaChannel, FALSE);
        EXPECT_EQ(declared.iWidth, 13);
        EXPECT_EQ(declared.iHeight, 3);
        EXPECT_EQ(declared.bFlipped, TRUE);
        EXPECT_EQ(declared.bPixelOrder, TRUE);
        ASSERT_EQ(host.Execute(), S_OK);
        IplImage* mask = host.scheduler.OutputImage(0);
        ASSERT_NE(mask, nullptr);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 13; ++x)
                EXPECT_EQ(At(*mask, x, y), 1) << x << "," << y;
        }
        EXPECT_TRUE(host.TakeErrors().empty());
    }
}

}  // namespace
