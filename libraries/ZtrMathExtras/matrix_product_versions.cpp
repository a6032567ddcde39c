#include "matrix_product_versions.h"

#include <Eigen/Core>
#include <algorithm>
#include <vector>

#include "platform/vector_versions.h"

#if defined(__x86_64__)
#define ZTR_MATRIX_PRODUCT_X86 1
#include <immintrin.h>
#endif

namespace ztr::math {

namespace {

using RowMajorDoubles = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Eigen as the build's baseline instructions allow.
void MultiplyPortable(const double* a, const double* b, double* out, int rows, int inner,
                      int columns) {
    const Eigen::Map<const RowMajorDoubles> A(a, rows, inner);
    const Eigen::Map<const RowMajorDoubles> B(b, inner, columns);
    Eigen::Map<RowMajorDoubles> Out(out, rows, columns);
    Out.noalias() = A * B;
}

#if defined(ZTR_MATRIX_PRODUCT_X86)

// The wider versions: blocks of b (kKc rows by kNc columns) and of a (kMc rows by kKc columns)
// are copied into strips that a tile of MR x NR outputs reads in order, and each tile keeps its
// sums in registers over a whole block of the inner dimension. The copies are per thread and
// reused, so that a pass allocates nothing once its sizes have been seen.
constexpr int kKc = 256;
constexpr int kNc = 512;

// b's rows [0, kc) and columns [0, nc) as strips of nr columns, the last one padded with zeros:
// strip s holds, for each row p, columns s*nr .. s*nr+nr-1.
void PackColumns(const double* b, long ldb, int kc, int nc, int nr, double* packed) {
    for (int j0 = 0; j0 < nc; j0 += nr) {
        const int width = std::min(nr, nc - j0);
        for (int p = 0; p < kc; ++p) {
            const double* row = b + p * ldb + j0;
            std::copy(row, row + width, packed);
            std::fill(packed + width, packed + nr, 0.0);
            packed += nr;
        }
    }
}

// a's rows [0, mc) and columns [0, kc) as panels of mr rows, interleaved by column, the last
// one padded with zeros: panel q holds, for each column p, rows q*mr .. q*mr+mr-1.
void PackRows(const double* a, long lda, int mc, int kc, int mr, double* packed) {
    for (int i0 = 0; i0 < mc; i0 += mr) {
        const int height = std::min(mr, mc - i0);
        for (int p = 0; p < kc; ++p) {
            for (int r = 0; r < height; ++r)
                packed[r] = a[(i0 + r) * lda + p];
            std::fill(packed + height, packed + mr, 0.0);
            packed += mr;
        }
    }
}

// A tile's MR x NR sums: stored into out, or added to what a previous block left there; where the
// tile hangs over the matrix's edge only the `rows` x `columns` inside are written.
template <int MR, int NR>
void WriteTile(const double (&sums)[MR][NR], double* out, long ldc, bool first, int rows,
               int columns) {
    for (int r = 0; r < rows; ++r) {
        double* row = out + r * ldc;
        for (int j = 0; j < columns; ++j)
            row[j] = first ? sums[r][j] : row[j] + sums[r][j];
    }
}

using TileFunction = void (*)(int kc, const double* pa, const double* pb, double* out, long ldc,
                              bool first, int rows, int columns);

template <int MR, int NR, TileFunction Tile>
void MultiplyBlocked(const double* a, const double* b, double* out, int rows, int inner,
                     int columns) {
    if (rows <= 0 || columns <= 0)
        return;
    if (inner <= 0) {
        std::fill(out, out + static_cast<long>(rows) * columns, 0.0);
        return;
    }
    constexpr int kMc = MR * 16;
    thread_local std::vector<double> packedB;
    thread_local std::vector<double> packedA;
    packedB.resize(static_cast<size_t>(kKc) * ((kNc + NR - 1) / NR * NR));
    packedA.resize(static_cast<size_t>(kKc) * kMc);
    for (int jc = 0; jc < columns; jc += kNc) {
        const int nc = std::min(kNc, columns - jc);
        for (int pc = 0; pc < inner; pc += kKc) {
            const int kc = std::min(kKc, inner - pc);
            PackColumns(b + static_cast<long>(pc) * columns + jc, columns, kc, nc, NR,
                        packedB.data());
            for (int ic = 0; ic < rows; ic += kMc) {
                const int mc = std::min(kMc, rows - ic);
                PackRows(a + static_cast<long>(ic) * inner + pc, inner, mc, kc, MR, packedA.data());
                for (int jr = 0; jr < nc; jr += NR) {
                    for (int ir = 0; ir < mc; ir += MR) {
                        Tile(kc, packedA.data() + static_cast<long>(ir) * kc,
                             packedB.data() + static_cast<long>(jr) * kc,
                             out + static_cast<long>(ic + ir) * columns + jc + jr, columns, pc == 0,
                             std::min(MR, mc - ir), std::min(NR, nc - jr));
                    }
                }
            }
        }
    }
}

// Below this many multiply-adds the copies cost more than they save.
constexpr long kBlockedFrom = 16L * 16 * 16;

template <void (*Blocked)(const double*, const double*, double*, int, int, int)>
void MultiplyChosen(const double* a, const double* b, double* out, int rows, int inner,
                    int columns) {
    if (static_cast<long>(rows) * inner * columns < kBlockedFrom) {
        MultiplyPortable(a, b, out, rows, inner, columns);
        return;
    }
    Blocked(a, b, out, rows, inner, columns);
}

// ---- AVX2 and FMA: tiles of 6 x 8, twelve four-wide sums ----

__attribute__((target("avx2,fma"))) void TileAvx2(int kc, const double* pa, const double* pb,
                                                  double* out, long ldc, bool first, int rows,
                                                  int columns) {
    constexpr int MR = 6;
    __m256d sums[MR][2];
    for (auto& row : sums)
        row[0] = row[1] = _mm256_setzero_pd();
    for (int p = 0; p < kc; ++p) {
        const __m256d b0 = _mm256_loadu_pd(pb);
        const __m256d b1 = _mm256_loadu_pd(pb + 4);
#pragma GCC unroll 6
        for (int r = 0; r < MR; ++r) {
            const __m256d ar = _mm256_broadcast_sd(pa + r);
            sums[r][0] = _mm256_fmadd_pd(ar, b0, sums[r][0]);
            sums[r][1] = _mm256_fmadd_pd(ar, b1, sums[r][1]);
        }
        pa += MR;
        pb += 8;
    }
    if (rows == MR && columns == 8) {
        for (int r = 0; r < MR; ++r) {
            double* row = out + r * ldc;
            if (!first) {
                sums[r][0] = _mm256_add_pd(sums[r][0], _mm256_loadu_pd(row));
                sums[r][1] = _mm256_add_pd(sums[r][1], _mm256_loadu_pd(row + 4));
            }
            _mm256_storeu_pd(row, sums[r][0]);
            _mm256_storeu_pd(row + 4, sums[r][1]);
        }
        return;
    }
    double tile[MR][8];
    for (int r = 0; r < MR; ++r) {
        _mm256_storeu_pd(tile[r], sums[r][0]);
        _mm256_storeu_pd(tile[r] + 4, sums[r][1]);
    }
    WriteTile<MR, 8>(tile, out, ldc, first, rows, columns);
}

// ---- AVX-512: tiles of 8 x 16, sixteen eight-wide sums ----

__attribute__((target("avx512f,avx2,fma"))) void TileAvx512(int kc, const double* pa,
                                                            const double* pb, double* out, long ldc,
                                                            bool first, int rows, int columns) {
    constexpr int MR = 8;
    __m512d sums[MR][2];
    for (auto& row : sums)
        row[0] = row[1] = _mm512_setzero_pd();
    for (int p = 0; p < kc; ++p) {
        const __m512d b0 = _mm512_loadu_pd(pb);
        const __m512d b1 = _mm512_loadu_pd(pb + 8);
#pragma GCC unroll 8
        for (int r = 0; r < MR; ++r) {
            const __m512d ar = _mm512_set1_pd(pa[r]);
            sums[r][0] = _mm512_fmadd_pd(ar, b0, sums[r][0]);
            sums[r][1] = _mm512_fmadd_pd(ar, b1, sums[r][1]);
        }
        pa += MR;
        pb += 16;
    }
    if (rows == MR && columns == 16) {
        for (int r = 0; r < MR; ++r) {
            double* row = out + r * ldc;
            if (!first) {
                sums[r][0] = _mm512_add_pd(sums[r][0], _mm512_loadu_pd(row));
                sums[r][1] = _mm512_add_pd(sums[r][1], _mm512_loadu_pd(row + 8));
            }
            _mm512_storeu_pd(row, sums[r][0]);
            _mm512_storeu_pd(row + 8, sums[r][1]);
        }
        return;
    }
    double tile[MR][16];
    for (int r = 0; r < MR; ++r) {
        _mm512_storeu_pd(tile[r], sums[r][0]);
        _mm512_storeu_pd(tile[r] + 8, sums[r][1]);
    }
    WriteTile<MR, 16>(tile, out, ldc, first, rows, columns);
}

constexpr MatrixProductVersion kVersions[] = {
    {"portable", &vectors::AlwaysRuns, &MultiplyPortable},
    {"AVX2", &vectors::RunsAvx2, &MultiplyChosen<&MultiplyBlocked<6, 8, &TileAvx2>>},
    {"AVX-512", &vectors::RunsAvx512, &MultiplyChosen<&MultiplyBlocked<8, 16, &TileAvx512>>},
};

#else

constexpr MatrixProductVersion kVersions[] = {
    {"portable", &vectors::AlwaysRuns, &MultiplyPortable},
};

#endif

}  // namespace

std::span<const MatrixProductVersion> MatrixProductVersions() {
    return kVersions;
}

const MatrixProductVersion& FastestMatrixProduct() {
    static const MatrixProductVersion& fastest = vectors::Widest<MatrixProductVersion>(kVersions);
    return fastest;
}

}  // namespace ztr::math
