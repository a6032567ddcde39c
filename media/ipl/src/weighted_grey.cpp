// cv::transform's sum for one output channel of three, on processors with fused multiply-adds:
// (c1 w1), then + c0 w0 and + c2 w2 each fused, then + 0 (its offset), rounded half to even.
// The same float operations in the same order, eight lanes at a time, give the same pixels.
#include "weighted_grey.h"

#include <immintrin.h>

#include <cmath>

namespace ztr::ipl {
namespace {

#define ZTR_AVX2_FMA __attribute__((target("avx2,fma")))

ZTR_AVX2_FMA inline float SumOf(const uchar* p, const float* w) {
    const float first = static_cast<float>(p[1]) * w[1];
    return std::fma(static_cast<float>(p[2]), w[2],
                    std::fma(static_cast<float>(p[0]), w[0], first)) +
           0.0f;
}

ZTR_AVX2_FMA inline __m256 Channel(__m128i low, __m128i high, __m128i fromLow, __m128i fromHigh) {
    const __m128i bytes =
        _mm_or_si128(_mm_shuffle_epi8(low, fromLow), _mm_shuffle_epi8(high, fromHigh));
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes));
}

ZTR_AVX2_FMA void Row(const uchar* colour, int width, const float* w, uchar* grey) {
    // Pixels 0 to 4 of eight from the sixteen bytes at the first, 5 to 7 from those eight on.
    const __m128i c0Low = _mm_setr_epi8(0, 3, 6, 9, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i c0High =
        _mm_setr_epi8(-1, -1, -1, -1, -1, 7, 10, 13, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i c1Low =
        _mm_setr_epi8(1, 4, 7, 10, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i c1High =
        _mm_setr_epi8(-1, -1, -1, -1, -1, 8, 11, 14, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i c2Low =
        _mm_setr_epi8(2, 5, 8, 11, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i c2High =
        _mm_setr_epi8(-1, -1, -1, -1, -1, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256 w0 = _mm256_set1_ps(w[0]);
    const __m256 w1 = _mm256_set1_ps(w[1]);
    const __m256 w2 = _mm256_set1_ps(w[2]);
    const __m256 offset = _mm256_setzero_ps();
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const uchar* p = colour + 3 * x;
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
        __m256 sum = _mm256_mul_ps(Channel(low, high, c1Low, c1High), w1);
        sum = _mm256_fmadd_ps(Channel(low, high, c0Low, c0High), w0, sum);
        sum = _mm256_fmadd_ps(Channel(low, high, c2Low, c2High), w2, sum);
        sum = _mm256_add_ps(sum, offset);
        const __m256i levels = _mm256_cvtps_epi32(sum);
        const __m128i words =
            _mm_packs_epi32(_mm256_castsi256_si128(levels), _mm256_extracti128_si256(levels, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(grey + x), _mm_packus_epi16(words, words));
    }
    for (; x < width; ++x)
        grey[x] = cv::saturate_cast<uchar>(SumOf(colour + 3 * x, w));
}

#undef ZTR_AVX2_FMA

}  // namespace

bool WeightedGrey(const cv::Mat& colour, const float weights[3], cv::Mat& grey) {
    static const bool fused = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    if (!fused || colour.type() != CV_8UC3 || grey.type() != CV_8UC1 ||
        colour.size() != grey.size())
        return false;
    for (int y = 0; y < colour.rows; ++y)
        Row(colour.ptr<uchar>(y), colour.cols, weights, grey.ptr<uchar>(y));
    return true;
}

}  // namespace ztr::ipl
