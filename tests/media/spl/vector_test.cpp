// Element-wise arithmetic and thresholds, each against its closed form on a small table.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "spl/vector.h"

namespace {

const std::vector<float> kA{1.5f, -2.0f, 0.0f, -0.0f, 3e-7f, -4e-7f, 8.0f};
const std::vector<float> kB{0.5f, 4.0f, -1.0f, 2.0f, -3.0f, 0.25f, -8.0f};

struct InPlaceCase {
    std::string name;
    std::function<void(float*, int)> run;
    std::function<float(float, float)> expected;  // (a, b) -> result
};

TEST(VectorTest, FloatOperationsMatchTheirClosedForms) {
    const std::vector<InPlaceCase> cases{
        {"Add1", [](float* v, int n) { nspsbAdd1(0.5f, v, n); },
         [](float a, float) { return a + 0.5f; }},
        {"Add2", [](float* v, int n) { nspsbAdd2(kB.data(), v, n); },
         [](float a, float b) { return a + b; }},
        {"Sub1", [](float* v, int n) { nspsbSub1(0.5f, v, n); },
         [](float a, float) { return a - 0.5f; }},
        {"Sub2", [](float* v, int n) { nspsbSub2(kB.data(), v, n); },
         [](float a, float b) { return a - b; }},
        {"Mpy1", [](float* v, int n) { nspsbMpy1(-3.0f, v, n); },
         [](float a, float) { return a * -3.0f; }},
        {"Mpy2", [](float* v, int n) { nspsbMpy2(kB.data(), v, n); },
         [](float a, float b) { return a * b; }},
        {"Add3", [](float* v, int n) { nspsbAdd3(kA.data(), kB.data(), v, n); },
         [](float a, float b) { return a + b; }},
        {"Sub3 b - a", [](float* v, int n) { nspsbSub3(kB.data(), kA.data(), v, n); },
         [](float a, float b) { return b - a; }},
        {"Mpy3", [](float* v, int n) { nspsbMpy3(kA.data(), kB.data(), v, n); },
         [](float a, float b) { return a * b; }},
        {"Abs1", [](float* v, int n) { nspsbAbs1(v, n); },
         [](float a, float) { return std::fabs(a); }},
        {"Thresh1 GT", [](float* v, int n) { nspsbThresh1(v, n, 1.0f, NSP_GT); },
         [](float a, float) { return a > 1.0f ? 1.0f : a; }},
        {"Thresh1 LT", [](float* v, int n) { nspsbThresh1(v, n, -1.0f, NSP_LT); },
         [](float a, float) { return a < -1.0f ? -1.0f : a; }},
        // Below the threshold the divisor keeps x's sign, -0 included.
        {"InvThresh1", [](float* v, int n) { nspsbInvThresh1(v, n, 1e-6f); },
         [](float a, float) {
             return 1.0f / (std::fabs(a) < 1e-6f ? std::copysign(1e-6f, a) : a);
         }},
        {"InvThresh2 of b", [](float* v, int n) { nspsbInvThresh2(kB.data(), v, n, 1.0f); },
         [](float, float b) { return 1.0f / (std::fabs(b) < 1.0f ? std::copysign(1.0f, b) : b); }},
        {"Set", [](float* v, int n) { nspsbSet(7.0f, v, n); }, [](float, float) { return 7.0f; }},
        {"Zero", [](float* v, int n) { nspsbZero(v, n); }, [](float, float) { return 0.0f; }},
        {"Copy", [](float* v, int n) { nspsbCopy(kB.data(), v, n); },
         [](float, float b) { return b; }},
    };
    const int n = static_cast<int>(kA.size());
    for (const auto& c : cases) {
        std::vector<float> v = kA;
        c.run(v.data(), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(v[i], c.expected(kA[i], kB[i])) << c.name << " at " << i;
        }
    }
}

TEST(VectorTest, DoubleDivisionThroughTheReciprocalNeverFaults) {
    // A / B as the matrix blocks do it: reciprocal of B at DBL_MIN, then a product.
    const std::vector<double> a{6.0, -1.0, 2.0};
    const std::vector<double> b{3.0, 0.0, -0.0};
    std::vector<double> out(3);
    nspdbInvThresh2(b.data(), out.data(), 3, std::numeric_limits<double>::min());
    nspdbMpy2(a.data(), out.data(), 3);
    EXPECT_EQ(out[0], 2.0);
    EXPECT_EQ(out[1], -1.0 / std::numeric_limits<double>::min());
    EXPECT_EQ(out[2], -2.0 / std::numeric_limits<double>::min());
    nspdbSub3(a.data(), b.data(), out.data(), 3);
    EXPECT_EQ(out, (std::vector<double>{3.0, -1.0, 2.0}));
    nspdbAdd3(a.data(), a.data(), out.data(), 3);
    nspdbMpy3(out.data(), b.data(), out.data(), 3);  // destination is a source
    EXPECT_EQ(out, (std::vector<double>{36.0, -0.0, -0.0}));
}

TEST(VectorTest, ComplexScalarsAndBlocks) {
    const SCplx sum = nspcAdd(nspcSet(1.0f, 2.0f), nspcSet(-3.0f, 0.5f));
    EXPECT_EQ(sum.re, -2.0f);
    EXPECT_EQ(sum.im, 2.5f);
    const DCplx product = nspzMpy(nspzSet(1.0, 2.0), nspzSet(3.0, -1.0));
    EXPECT_EQ(product.re, 5.0);
    EXPECT_EQ(product.im, 5.0);
    std::vector<SCplx> v(3, SCplx{1.0f, 1.0f});
    nspcbZero(v.data(), 2);
    EXPECT_EQ(v[1].re, 0.0f);
    EXPECT_EQ(v[2].im, 1.0f);
}

}  // namespace
