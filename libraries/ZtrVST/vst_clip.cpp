#include "vst_clip.h"

#include "platform/vector_versions.h"

#if defined(__SSE2__)  // every x86-64 processor
#define ZTR_VST_X86 1
#include <immintrin.h>
#endif

namespace ztr::vst {

namespace {

void ClipEach(float* samples, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const float s = samples[i] < -1.0f ? -1.0f : samples[i];
        samples[i] = s > 1.0f ? 1.0f : s;
    }
}

#if defined(ZTR_VST_X86)

// min and max answer their second operand when either is a NaN, so the sample goes second and a
// NaN passes through as the one-at-a-time comparisons let it. Each version leaves the samples
// short of a whole vector to the next narrower one, after clearing the upper halves of the vector
// registers: the compiler does not always do so before that call, and SSE code that runs while
// they are dirty (the narrower version, or the effect and the rest of the pass) is several times
// slower.

void ClipSse(float* samples, std::size_t n) {
    const __m128 low = _mm_set1_ps(-1.0f);
    const __m128 high = _mm_set1_ps(1.0f);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 s = _mm_loadu_ps(samples + i);
        _mm_storeu_ps(samples + i, _mm_min_ps(high, _mm_max_ps(low, s)));
    }
    ClipEach(samples + i, n - i);
}

__attribute__((target("avx"))) void ClipAvx(float* samples, std::size_t n) {
    const __m256 low = _mm256_set1_ps(-1.0f);
    const __m256 high = _mm256_set1_ps(1.0f);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 s = _mm256_loadu_ps(samples + i);
        _mm256_storeu_ps(samples + i, _mm256_min_ps(high, _mm256_max_ps(low, s)));
    }
    _mm256_zeroupper();
    ClipSse(samples + i, n - i);
}

__attribute__((target("avx512f"))) void ClipAvx512(float* samples, std::size_t n) {
    // The zero-masked forms with every lane on: the plain ones start from an undefined vector,
    // which the compiler takes for an uninitialised read.
    constexpr __mmask16 kAll = 0xFFFF;
    const __m512 low = _mm512_set1_ps(-1.0f);
    const __m512 high = _mm512_set1_ps(1.0f);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m512 s = _mm512_loadu_ps(samples + i);
        _mm512_storeu_ps(samples + i,
                         _mm512_maskz_min_ps(kAll, high, _mm512_maskz_max_ps(kAll, low, s)));
    }
    _mm256_zeroupper();
    ClipAvx(samples + i, n - i);
}

constexpr ClipCode kCodes[] = {
    {"portable", &vectors::AlwaysRuns, &ClipEach},
    {"SSE", &vectors::AlwaysRuns, &ClipSse},
    {"AVX", &vectors::RunsAvx, &ClipAvx},
    {"AVX-512", &vectors::RunsAvx512, &ClipAvx512},
};

#else

constexpr ClipCode kCodes[] = {
    {"portable", &vectors::AlwaysRuns, &ClipEach},
};

#endif

}  // namespace

std::span<const ClipCode> ClipCodes() {
    return kCodes;
}

void ClipInPlace(float* samples, std::size_t n) {
    static const ClipCode& fastest = vectors::Widest<ClipCode>(kCodes);
    fastest.clip(samples, n);
}

}  // namespace ztr::vst
