// VectorDistance: the distance between two vectors of one length and orientation, as a real
// scalar. A positive "Degree" p gives the Minkowski distance of order p (1: the sum of the absolute
// differences, 2: the Euclidean distance); zero or below, the largest absolute difference.
#pragma once

#include <atomic>
#include <cmath>

#include "math_block.h"
#include "math_clsids.h"

namespace ztr::math {

// |a - b| of two items in double. Integers are exact there, and so is their difference, so two
// integer items as far apart as the ends of the int range are that far apart, not the wrapped
// difference of 32-bit integers.
template <class A, class B>
double ItemDistance(A a, B b) {
    return std::fabs(static_cast<double>(a) - static_cast<double>(b));
}

// The distance of n items of a and b. p > 0: (sum of |a_i - b_i|^p)^(1/p), summed in item order
// with pow; p <= 0: the largest |a_i - b_i|, where a not-a-number difference never replaces the
// running maximum.
template <class A, class B>
double VectorDistance(const A* a, const B* b, int n, int p) {
    if (p > 0) {
        const double power = p;
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            sum += std::pow(ItemDistance(a[i], b[i]), power);
        }
        return std::pow(sum, 1.0 / p);
    }
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = ItemDistance(a[i], b[i]);
        if (d > largest) {
            largest = d;
        }
    }
    return largest;
}

}  // namespace ztr::math

class CVectorDistance : public CZtrDeclaredBlock<CVectorDistance> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CVectorDistance>(
            MathMeta({.clsid = &CLSID_MathVectorDistance,
                      .name = "VectorDistance",
                      .company = "Kelvora - Qarn - University of Velmora",
                      .version = "1.0",
                      .libraries = "Math.Matrix",
                      .icons = ZtrIcons<22016>,
                      .description = "This block calculates the distance between the input "
                                     "vectors."}),
            ZtrInputs<2>{{MatrixInput("In1", ZTRIF_REQUIRED_EXECUTION),
                          MatrixInput("In2", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ScalarOutput("Out")}},
            ZtrParams<CVectorDistance, 1>{{ZtrParamDecl<CVectorDistance>(
                0, "Degree", ZTRP_INTEGER_PARAM, &CVectorDistance::m_degree, kMathDesignRun)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Execute)(DWORD, DWORD) override;
    // Not owner drawn: nothing to paint.
    STDMETHOD(OnPaint)(HDC, RECT) override { return S_OK; }

private:
    // "Degree": a run-time parameter, read once at the start of every pass.
    std::atomic<int> m_degree = 2;
    // The length and item types of the run, fixed by Check.
    int m_length = 0;
    bool m_firstReal = false;
    bool m_secondReal = false;
};
