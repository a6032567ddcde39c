// The kernel is symmetric about its middle row and column: rows 0 and 4, and rows 1 and 3, are
// added first for a whole row of results, then each row's weights meet the pairs of columns they
// share. Every partial sum of one kernel row fits 16 bits, the total 32; sixteen elements a step
// in the processor's 256-bit vectors, the rest one by one with the same arithmetic. Without those
// vectors OpenCV's general filter does the work (the same pixels, faster than elements one by one).
#include "gaussian_5x5.h"

#include <immintrin.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace ztr::ipl {
namespace {

//  2   7  12   7   2
//  7  31  52  31   7
// 12  52 127  52  12   (and rows 1 and 0 again), over 571
constexpr int kOuterRow[3] = {2, 7, 12};   // rows 0 and 4: outer, inner and centre column
constexpr int kInnerRow[3] = {7, 31, 52};  // rows 1 and 3
constexpr int kMiddleRow[3] = {12, 52, 127};
constexpr int kDivisor = 571;
constexpr float kScale = 1.0f / kDivisor;

// One row of results: the row pairs' sums, element by element of the padded row.
struct RowSums {
    std::vector<std::uint16_t> outer, inner, middle;
};

int Weighted(const std::uint16_t* v, int x, int step, const int* w) {
    return w[0] * (v[x - 2 * step] + v[x + 2 * step]) + w[1] * (v[x - step] + v[x + step]) +
           w[2] * v[x];
}

uchar Rounded(int sum) {
    return static_cast<uchar>(std::lrint(static_cast<float>(sum) * kScale));
}

#define ZTR_AVX2 __attribute__((target("avx2")))

ZTR_AVX2 inline __m256i WordsOf(const uchar* p) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

ZTR_AVX2 inline __m256i Load(const std::uint16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

ZTR_AVX2 inline void Store(std::uint16_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

ZTR_AVX2 void AddRowPairs(const uchar* const rows[5], int n, RowSums& sums) {
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        Store(sums.outer.data() + x, _mm256_add_epi16(WordsOf(rows[0] + x), WordsOf(rows[4] + x)));
        Store(sums.inner.data() + x, _mm256_add_epi16(WordsOf(rows[1] + x), WordsOf(rows[3] + x)));
        Store(sums.middle.data() + x, WordsOf(rows[2] + x));
    }
    for (; x < n; ++x) {
        sums.outer[x] = static_cast<std::uint16_t>(rows[0][x] + rows[4][x]);
        sums.inner[x] = static_cast<std::uint16_t>(rows[1][x] + rows[3][x]);
        sums.middle[x] = rows[2][x];
    }
}

// Sixteen sums of one row pair from element x on, in 16 bits (below 65536 for every kernel row).
ZTR_AVX2 inline __m256i Weighted16(const std::uint16_t* v, int x, int step, const int* w) {
    const __m256i far = _mm256_add_epi16(Load(v + x - 2 * step), Load(v + x + 2 * step));
    const __m256i near = _mm256_add_epi16(Load(v + x - step), Load(v + x + step));
    return _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(far, _mm256_set1_epi16(static_cast<short>(w[0]))),
                         _mm256_mullo_epi16(near, _mm256_set1_epi16(static_cast<short>(w[1])))),
        _mm256_mullo_epi16(Load(v + x), _mm256_set1_epi16(static_cast<short>(w[2]))));
}

ZTR_AVX2 inline __m256i Rounded8(__m256i sums) {
    return _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(sums), _mm256_set1_ps(kScale)));
}

// The results of one row from its row pairs' sums (which start 2 × step elements before it).
ZTR_AVX2 void WeighRow(const RowSums& sums, int n, int step, uchar* out) {
    const int origin = 2 * step;
    const std::uint16_t* outer = sums.outer.data() + origin;
    const std::uint16_t* inner = sums.inner.data() + origin;
    const std::uint16_t* middle = sums.middle.data() + origin;
    const __m256i zero = _mm256_setzero_si256();
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m256i a = Weighted16(outer, x, step, kOuterRow);
        const __m256i b = Weighted16(inner, x, step, kInnerRow);
        const __m256i c = Weighted16(middle, x, step, kMiddleRow);
        // Unpacking and packing within each 128-bit half keep the elements' order.
        const __m256i low = _mm256_add_epi32(
            _mm256_add_epi32(_mm256_unpacklo_epi16(a, zero), _mm256_unpacklo_epi16(b, zero)),
            _mm256_unpacklo_epi16(c, zero));
        const __m256i high = _mm256_add_epi32(
            _mm256_add_epi32(_mm256_unpackhi_epi16(a, zero), _mm256_unpackhi_epi16(b, zero)),
            _mm256_unpackhi_epi16(c, zero));
        const __m256i words = _mm256_packs_epi32(Rounded8(low), Rounded8(high));
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, zero), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm256_castsi256_si128(bytes));
    }
    for (; x < n; ++x)
        out[x] = Rounded(Weighted(outer, x, step, kOuterRow) + Weighted(inner, x, step, kInnerRow) +
                         Weighted(middle, x, step, kMiddleRow));
}

#undef ZTR_AVX2

}  // namespace

void FixedGaussian5x5(const cv::Mat& source, cv::Mat& result, int border) {
    CV_Assert(source.depth() == CV_8U);
    if (!__builtin_cpu_supports("avx2")) {
        const cv::Mat kernel = (cv::Mat_<float>(5, 5) << 2, 7, 12, 7, 2, 7, 31, 52, 31, 7, 12, 52,
                                127, 52, 12, 7, 31, 52, 31, 7, 2, 7, 12, 7, 2) /
                               kDivisor;
        cv::filter2D(source, result, -1, kernel, cv::Point(-1, -1), 0, border);
        return;
    }
    cv::Mat padded;
    cv::copyMakeBorder(source, padded, 2, 2, 2, 2, border, cv::Scalar::all(0));
    result.create(source.size(), source.type());
    const int step = source.channels();
    const int elements = source.cols * step;
    const int paddedElements = padded.cols * step;
    RowSums sums;
    for (auto* v : {&sums.outer, &sums.inner, &sums.middle})
        v->resize(static_cast<std::size_t>(paddedElements));
    for (int y = 0; y < source.rows; ++y) {
        const uchar* rows[5];
        for (int k = 0; k < 5; ++k)
            rows[k] = padded.ptr<uchar>(y + k);
        AddRowPairs(rows, paddedElements, sums);
        WeighRow(sums, elements, step, result.ptr<uchar>(y));
    }
}

}  // namespace ztr::ipl
