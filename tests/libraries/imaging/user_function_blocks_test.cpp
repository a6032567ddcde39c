// MonadicUserFunct and DyadicUserFunct: the square root and atan2 in each depth against the
// oracle, and the values the blocks are described by.
#include <gtest/gtest.h>

#include "dyadic_user_function.h"
#include "image_fixture.h"
#include "image_host.h"
#include "monadic_user_function.h"
#include "operation_table.h"

namespace {

using imagingtest::BlockUnderTest;
using imagingtest::Format;
using ztr::ipl::testing::At;
using ztr::ipl::testing::Elements;
using ztr::ipl::testing::FillPattern;
using ztr::ipl::testing::SetAt;
using namespace optest;

TEST(MonadicUserFunct, SquareRootInEachDepthAgreesWithTheOracle) {
    OperationTable table("sqrt");
    for (const Depth& depth : kAllDepths) {
        table.Run([] { return new CMonadicUserFunct; }, 1, "Sqrt", depth, 0,
                  [](BlockUnderTest& host) { ASSERT_EQ(host.SetInt(0, 1), S_OK); });
    }
    table.ExpectAgreement();
}

TEST(DyadicUserFunct, Atan2InEachDepthAgreesWithTheOracle) {
    OperationTable table("atan2");
    for (const Depth& depth : kAllDepths) {
        for (const int channels : {1, 3}) {
            for (const bool planar : {false, true}) {
                table.Run([] { return new CDyadicUserFunct; }, 2, "Atan2", depth, 0,
                          [](BlockUnderTest& host) { ASSERT_EQ(host.SetInt(0, 1), S_OK); },
                          channels, planar);
            }
        }
    }
    table.ExpectAgreement();
}

TEST(UserFunctions, GiveTheDescribedValues) {
    struct Case {
        int depth;
        double a;
        double b;  // DyadicUserFunct only
        double expected;
    };
    const Case roots[] = {
        {IPL_DEPTH_32F, 2.0, 0, 1.4142135F}, {IPL_DEPTH_8U, 200, 0, 14}, {IPL_DEPTH_16S, -9, 0, 0}};
    for (const Case& c : roots) {
        BlockUnderTest host(new CMonadicUserFunct);
        IplImage* image = host.scheduler.SetInput(0, Format(1, 1, c.depth));
        host.scheduler.MakeInPlace(0);
        SetAt(*image, 0, 0, 0, c.a);
        ASSERT_EQ(host.SetInt(0, CMonadicUserFunct::kSqrt), S_OK);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_FLOAT_EQ(At(*image, 0, 0), c.expected) << "sqrt " << c.a;
    }
    const Case angles[] = {{IPL_DEPTH_8U, 10, 5, 1},
                           {IPL_DEPTH_8U, 0, 5, 0},
                           {IPL_DEPTH_8S, -10, -5, -2},
                           {IPL_DEPTH_32F, 1, 1, 0.78539819F}};
    for (const Case& c : angles) {
        BlockUnderTest host(new CDyadicUserFunct);
        IplImage* a = host.scheduler.SetInput(0, Format(1, 1, c.depth));
        IplImage* b = host.scheduler.SetInput(1, Format(1, 1, c.depth));
        host.scheduler.MakeInPlace(0);
        SetAt(*a, 0, 0, 0, c.a);
        SetAt(*b, 0, 0, 0, c.b);
        ASSERT_EQ(host.SetInt(0, CDyadicUserFunct::kAtan2), S_OK);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_FLOAT_EQ(At(*a, 0, 0), c.expected) << "atan2(" << c.a << ", " << c.b << ")";
    }
}

// The element loop has no one-bit form: such an image passes unchanged.
TEST(DyadicUserFunct, LeavesAOneBitImageAsItIs) {
    BlockUnderTest host(new CDyadicUserFunct);
    IplImage* a = host.scheduler.SetInput(0, Format(11, 3, IPL_DEPTH_1U));
    FillPattern(*host.scheduler.SetInput(1, Format(11, 3, IPL_DEPTH_1U)), 2);
    host.scheduler.MakeInPlace(0);
    FillPattern(*a, 1);
    const std::vector<double> before = Elements(*a);
    ASSERT_EQ(host.SetInt(0, CDyadicUserFunct::kAtan2), S_OK);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Elements(*a), before);
    EXPECT_EQ(host.scheduler.Publications(0), 1);
}

}  // namespace
