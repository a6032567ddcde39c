// Products of 16-bit elements saturate as every other integer product does: OpenCV's own 16-bit
// products are computed in 32-bit integers and wrap around past 2^31.
#include <gtest/gtest.h>

#include <functional>

#include "image_fixture.h"

namespace ztr::ipl::testing {
namespace {

double Product(int depth, double a, double b,
               const std::function<void(IplImage*, IplImage*, IplImage*)>& op) {
    Image srcA = MakeImage({depth}, 1, 1);
    Image srcB = MakeImage({depth}, 1, 1);
    Image dst = MakeImage({depth}, 1, 1);
    SetAt(*srcA, 0, 0, 0, a);
    SetAt(*srcB, 0, 0, 0, b);
    op(srcA.get(), srcB.get(), dst.get());
    return At(*dst, 0, 0);
}

TEST(Products, SixteenBitProductsSaturateInsteadOfWrapping) {
    iplSetErrMode(IPL_ErrModeSilent);
    iplSetErrStatus(IPL_StsOk);
    const auto multiply = [](IplImage* a, IplImage* b, IplImage* d) { iplMultiply(a, b, d); };
    const auto scaled = [](IplImage* a, IplImage* b, IplImage* d) { iplMultiplyScale(a, b, d); };
    const auto square = [](IplImage* a, IplImage*, IplImage* d) { iplSquare(a, d); };
    const auto byValue = [](int value) {
        return [value](IplImage* a, IplImage*, IplImage* d) { iplMultiplyS(a, d, value); };
    };
    const auto byScaledValue = [](int value) {
        return [value](IplImage* a, IplImage*, IplImage* d) { iplMultiplySScale(a, d, value); };
    };
    struct Case {
        const char* what;
        int depth;
        double a;
        double b;
        std::function<void(IplImage*, IplImage*, IplImage*)> op;
        double expected;
    } cases[] = {
        {"16u product", IPL_DEPTH_16U, 62818, 62818, multiply, 65535},
        {"16u product in range", IPL_DEPTH_16U, 250, 260, multiply, 65000},
        {"16u square", IPL_DEPTH_16U, 62818, 0, square, 65535},
        {"16u by a large value", IPL_DEPTH_16U, 62818, 0, byValue(70000), 65535},
        {"16s by a large value", IPL_DEPTH_16S, -32768, 0, byValue(70000), -32768},
        {"16s square", IPL_DEPTH_16S, -32768, 0, square, 32767},
        {"16u scaled product", IPL_DEPTH_16U, 40000, 50000, scaled, 30518},
        {"16u scaled by value", IPL_DEPTH_16U, 65535, 0, byScaledValue(65535), 65535},
        {"8u product", IPL_DEPTH_8U, 200, 200, multiply, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Product(c.depth, c.a, c.b, c.op), c.expected) << c.what;
        EXPECT_EQ(iplGetErrStatus(), IPL_StsOk) << c.what;
    }
}

}  // namespace
}  // namespace ztr::ipl::testing
