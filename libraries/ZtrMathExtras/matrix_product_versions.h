// The real matrix product in versions for wider vector instructions, the widest this processor
// runs chosen at run time. Every version computes out = a x b over row-major matrices; they differ
// only in the order of the sums (fused multiply-adds), not in what they compute.
#pragma once

#include <span>

namespace ztr::math {

struct MatrixProductVersion {
    const char* name;
    bool (*runs)();
    void (*multiply)(const double* a, const double* b, double* out, int rows, int inner,
                     int columns);
};

// Portable first, wider after; tests compare each one the processor runs with the first.
std::span<const MatrixProductVersion> MatrixProductVersions();
const MatrixProductVersion& FastestMatrixProduct();

}  // namespace ztr::math
