#include "morvik_params.h"

#include <cmath>
#include <numbers>

namespace {

double Sinc(double x) {
    if (x == 0.0) {
        return 1.0;
    }
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

std::array<double, kMorvikKernelTableLength> MakeKernel() {
    std::array<double, kMorvikKernelTableLength> table{};
    for (int i = 0; i < kMorvikKernelTableLength; ++i) {
        const double x =
            -kMorvikKernelHalfWidth + static_cast<double>(i) / kMorvikKernelOversampling;
        table[static_cast<std::size_t>(i)] = 0.42 * Sinc(x) +
                                             0.25 * (Sinc(x - 1.0) + Sinc(x + 1.0)) +
                                             0.04 * (Sinc(x - 2.0) + Sinc(x + 2.0));
    }
    return table;
}

}  // namespace

const std::array<double, kMorvikKernelTableLength>& MorvikKernel() {
    static const auto table = MakeKernel();
    return table;
}
