#include "scale_to_float.h"

#include <immintrin.h>

#include <cstdint>

namespace ztr::ipl {
namespace {

template <class T>
void ScaleRowPlain(const T* in, float* out, int count, double alpha) {
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<float>(static_cast<double>(in[i]) * alpha);
}

// Eight elements a step in AVX2; the tail as above, which rounds the same.
template <class T>
__attribute__((target("avx2"))) void ScaleRowAvx2(const T* in, float* out, int count,
                                                  double alpha) {
    const __m256d scale = _mm256_set1_pd(alpha);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i wide;
        if constexpr (sizeof(T) == 1)
            wide = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i)));
        else
            wide = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
        const __m256d low = _mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(wide)), scale);
        const __m256d high =
            _mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(wide, 1)), scale);
        _mm256_storeu_ps(out + i, _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low)));
    }
    ScaleRowPlain(in + i, out + i, count - i, alpha);
}

template <class T>
void ScaleRows(const cv::Mat& in, cv::Mat& out, double alpha) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    const int count = in.cols * in.channels();
    for (int y = 0; y < in.rows; ++y) {
        if (avx2)
            ScaleRowAvx2(in.ptr<T>(y), out.ptr<float>(y), count, alpha);
        else
            ScaleRowPlain(in.ptr<T>(y), out.ptr<float>(y), count, alpha);
    }
}

}  // namespace

bool ScaleToFloat(const cv::Mat& in, cv::Mat& out, double alpha) {
    if (out.depth() != CV_32F || in.size() != out.size() || in.channels() != out.channels())
        return false;
    if (in.depth() == CV_8U)
        ScaleRows<std::uint8_t>(in, out, alpha);
    else if (in.depth() == CV_16U)
        ScaleRows<std::uint16_t>(in, out, alpha);
    else
        return false;
    return true;
}

}  // namespace ztr::ipl
