// Float operations with a value and the caller's element functions, in the depths and layouts
// they take, against the numpy oracle (oracle_elementwise.py).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "oracle_fixture.h"

namespace ztr::ipl::testing {
namespace {

class ElementwiseOracleTest : public OracleTest {};

using Case = TableCase;

const std::vector<Case> kFloatCases = {
    {{IPL_DEPTH_32F}, {}},
    {{IPL_DEPTH_32F, 3}, IplROI{2, 1, 1, 6, 3}},
    {{IPL_DEPTH_32F, 3, IPL_DATA_ORDER_PLANE, IPL_ORIGIN_BL, IPL_ALIGN_8BYTES}, {}},
    {{IPL_DEPTH_32F, 4}, IplROI{0, 2, 0, 5, 4}},
};

TEST_F(ElementwiseOracleTest, FloatValuesAddAndMultiplyInSinglePrecision) {
    // Float does not saturate: the last product overflows to infinity.
    const float values[] = {0.1f, -2.5f, 1.0e-3f, 3.0e38f};
    RunTable(
        kFloatCases,
        [&](int k, IplImage* src, IplImage* dst) {
            if (k % 2 == 0)
                iplAddSFP(src, dst, values[k]);
            else
                iplMultiplySFP(src, dst, values[k]);
        },
        [&](int k) {
            return Facts{{"value", values[k]}, {"multiply", k % 2}};
        });
    Check("elementwise.float_value");
}

TEST_F(ElementwiseOracleTest, FloatValueOperationsRefuseIntegerImages) {
    for (int depth : {IPL_DEPTH_8U, IPL_DEPTH_16S, IPL_DEPTH_32S}) {
        SCOPED_TRACE(depth);
        Image src = MakeImage({depth}, 3, 2);
        Image dst = MakeImage({depth}, 3, 2);
        FillPattern(*src, 1);
        iplSetErrStatus(IPL_StsOk);
        iplAddSFP(src.get(), dst.get(), 1.5f);
        EXPECT_EQ(iplGetErrStatus(), IPL_BadDepth);
        iplSetErrStatus(IPL_StsOk);
        iplMultiplySFP(src.get(), dst.get(), 1.5f);
        EXPECT_EQ(iplGetErrStatus(), IPL_BadDepth);
        iplSetErrStatus(IPL_StsOk);
        iplUserProcessFP(src.get(), dst.get(), [](float v) { return v; });
        EXPECT_EQ(iplGetErrStatus(), IPL_BadDepth);
        EXPECT_EQ(Elements(*dst), std::vector<double>(6, 0.0));
    }
}

// The caller's functions: the integer ones as the monadic function block's square root
// (truncated), and ones whose results leave the depth's range.
int TruncatedRoot(int v) {
    return v < 0 ? 0 : static_cast<int>(std::sqrt(static_cast<double>(v)));
}
int TripleLess100(int v) {
    return 3 * v - 100;  // |v| < 2^16 in the cases that take it
}
int HalfLess100(int v) {
    return v / 2 - 100;
}
float RootOrNegative(float v) {
    return v < 0 ? -v * v : std::sqrt(v);
}

TEST_F(ElementwiseOracleTest, UserFunctionsSaturateIntegerResultsIntoTheDepth) {
    struct Function {
        IplUserFunc f;
        int id;  // which rule the oracle applies
    };
    const Function functions[] = {{TruncatedRoot, 0}, {TripleLess100, 1}, {HalfLess100, 2}};
    const std::vector<Case> cases = {
        {{IPL_DEPTH_8U}, {}},
        {{IPL_DEPTH_8U, 3}, IplROI{3, 2, 1, 5, 3}},
        {{IPL_DEPTH_8S}, {}},
        {{IPL_DEPTH_16U, 3, IPL_DATA_ORDER_PLANE}, {}},
        {{IPL_DEPTH_16S}, IplROI{0, 1, 1, 7, 3}},
        {{IPL_DEPTH_16S, 1, IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_BL}, {}},
        {{IPL_DEPTH_32S}, {}},
        {{IPL_DEPTH_32S, 3}, IplROI{1, 0, 2, 9, 3}},
    };
    // The triple would overflow an int on 32-bit data: those take the half.
    auto functionOf = [&](int k) {
        const bool wide = cases[static_cast<std::size_t>(k)].layout.depth == IPL_DEPTH_32S;
        return functions[wide ? 2 : k % 2];
    };
    RunTable(
        cases,
        [&](int k, IplImage* src, IplImage* dst) { iplUserProcess(src, dst, functionOf(k).f); },
        [&](int k) {
            return Facts{{"function", functionOf(k).id}};
        });
    Check("elementwise.user");

    // A float image takes the float function only; 1-bit images neither.
    Image floating = MakeImage({IPL_DEPTH_32F}, 2, 2);
    iplUserProcess(floating.get(), floating.get(), TruncatedRoot);
    EXPECT_EQ(iplGetErrStatus(), IPL_BadDepth);
    iplSetErrStatus(IPL_StsOk);
    Image bits = MakeImage({IPL_DEPTH_1U}, 2, 2);
    iplUserProcess(bits.get(), bits.get(), TruncatedRoot);
    EXPECT_EQ(iplGetErrStatus(), IPL_BadDepth);
    iplSetErrStatus(IPL_StsOk);
    iplUserProcess(floating.get(), floating.get(), nullptr);
    EXPECT_EQ(iplGetErrStatus(), IPL_StsBadArg);
}

TEST_F(ElementwiseOracleTest, FloatUserFunctionsApplyToEveryElementTaken) {
    RunTable(
        kFloatCases,
        [&](int, IplImage* src, IplImage* dst) { iplUserProcessFP(src, dst, RootOrNegative); },
        [&](int) { return Facts{}; });
    Check("elementwise.user_float");
}

}  // namespace
}  // namespace ztr::ipl::testing
