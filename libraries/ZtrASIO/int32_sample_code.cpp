#include "int32_sample_code.h"

#include <cstdint>
#include <cstring>

#include "platform/vector_versions.h"

#if defined(__SSE2__)  // every x86-64 processor
#define ZTR_ASIO_X86 1
#include <immintrin.h>
#endif

namespace ztr::asio {

namespace {

constexpr float kScale32 = 2147483648.0f;
// The scale is a power of two, so scaling the float is exact and the result is the one of
// dividing in double.
constexpr float kInverse32 = 1.0f / 2147483648.0f;
// The largest float below 2^31.
constexpr float kBelowScale32 = 2147483520.0f;

// value x 2^31 (exact in a float) truncated toward zero and held to the 32-bit range; NaN gives 0.
std::int32_t Scaled32(float value) {
    const float x = value * kScale32;
    const float held = x < -kScale32 ? -kScale32 : (x > kBelowScale32 ? kBelowScale32 : x);
    const auto s = static_cast<std::int32_t>(x == x ? held : 0.0f);
    return x >= kScale32 ? 2147483647 : s;
}

// The samples one at a time: the portable version, and the tail of the others.
void ToFloatEach(const void* source, float* target, std::size_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    for (std::size_t i = 0; i < count; ++i) {
        std::int32_t s;
        std::memcpy(&s, bytes + 4 * i, 4);  // the platform is little-endian
        target[i] = static_cast<float>(s) * kInverse32;
    }
}

void FromFloatEach(const float* source, void* target, std::size_t count) {
    auto* bytes = static_cast<std::uint8_t*>(target);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t s = Scaled32(source[i]);
        std::memcpy(bytes + 4 * i, &s, 4);
    }
}

#if defined(ZTR_ASIO_X86)

// Each vector version leaves the samples short of a whole vector to the next narrower one, after
// clearing the upper halves of the vector registers: the compiler does not always do so before
// that call, and SSE code that runs while they are dirty (the narrower version, or whatever the
// driver's thread runs next) is several times slower.
//
// The vector versions rest on one property of the truncating conversion: it answers 0x80000000
// for NaN and for anything outside the 32-bit range. Where x >= 2^31 that is turned into the top
// (flipping every bit, or a masked move), and the unordered lanes are cleared, so each lane is
// Scaled32's bit for bit.

void ToFloatSse2(const void* source, float* target, std::size_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    const __m128 inverse = _mm_set1_ps(kInverse32);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 4 * i));
        _mm_storeu_ps(target + i, _mm_mul_ps(_mm_cvtepi32_ps(s), inverse));
    }
    ToFloatEach(bytes + 4 * i, target + i, count - i);
}

void FromFloatSse2(const float* source, void* target, std::size_t count) {
    auto* bytes = static_cast<std::uint8_t*>(target);
    const __m128 scale = _mm_set1_ps(kScale32);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128 x = _mm_mul_ps(_mm_loadu_ps(source + i), scale);
        __m128i s = _mm_cvttps_epi32(x);
        s = _mm_xor_si128(s, _mm_castps_si128(_mm_cmpge_ps(x, scale)));
        s = _mm_and_si128(s, _mm_castps_si128(_mm_cmpord_ps(x, x)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + 4 * i), s);
    }
    FromFloatEach(source + i, bytes + 4 * i, count - i);
}

__attribute__((target("avx2"))) void ToFloatAvx2(const void* source, float* target,
                                                 std::size_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    const __m256 inverse = _mm256_set1_ps(kInverse32);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 4 * i));
        _mm256_storeu_ps(target + i, _mm256_mul_ps(_mm256_cvtepi32_ps(s), inverse));
    }
    _mm256_zeroupper();
    ToFloatSse2(bytes + 4 * i, target + i, count - i);
}

__attribute__((target("avx2"))) void FromFloatAvx2(const float* source, void* target,
                                                   std::size_t count) {
    auto* bytes = static_cast<std::uint8_t*>(target);
    const __m256 scale = _mm256_set1_ps(kScale32);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 x = _mm256_mul_ps(_mm256_loadu_ps(source + i), scale);
        __m256i s = _mm256_cvttps_epi32(x);
        s = _mm256_xor_si256(s, _mm256_castps_si256(_mm256_cmp_ps(x, scale, _CMP_GE_OQ)));
        s = _mm256_and_si256(s, _mm256_castps_si256(_mm256_cmp_ps(x, x, _CMP_ORD_Q)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + 4 * i), s);
    }
    _mm256_zeroupper();
    FromFloatSse2(source + i, bytes + 4 * i, count - i);
}

// Through the zero-masked form with every lane on: the plain one starts from an undefined vector,
// which the compiler takes for an uninitialised read.
__attribute__((target("avx512f"))) __m512 ScaledFloatAvx512(__m512i sample) {
    return _mm512_mul_ps(_mm512_maskz_cvtepi32_ps(0xFFFF, sample), _mm512_set1_ps(kInverse32));
}

__attribute__((target("avx512f"))) void ToFloatAvx512(const void* source, float* target,
                                                      std::size_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        _mm512_storeu_ps(target + i, ScaledFloatAvx512(_mm512_loadu_si512(bytes + 4 * i)));
    }
    _mm256_zeroupper();
    ToFloatAvx2(bytes + 4 * i, target + i, count - i);
}

__attribute__((target("avx512f"))) __m512i Scaled32Avx512(__m512 value) {
    const __m512 scale = _mm512_set1_ps(kScale32);
    const __m512 x = _mm512_mul_ps(value, scale);
    const __m512i s = _mm512_maskz_cvttps_epi32(_mm512_cmp_ps_mask(x, x, _CMP_ORD_Q), x);
    return _mm512_mask_mov_epi32(s, _mm512_cmp_ps_mask(x, scale, _CMP_GE_OQ),
                                 _mm512_set1_epi32(0x7FFFFFFF));
}

__attribute__((target("avx512f"))) void FromFloatAvx512(const float* source, void* target,
                                                        std::size_t count) {
    auto* bytes = static_cast<std::uint8_t*>(target);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        _mm512_storeu_si512(bytes + 4 * i, Scaled32Avx512(_mm512_loadu_ps(source + i)));
    }
    _mm256_zeroupper();
    FromFloatAvx2(source + i, bytes + 4 * i, count - i);
}

constexpr Int32SampleCode kCodes[] = {
    {"portable", &vectors::AlwaysRuns, &ToFloatEach, &FromFloatEach},
    {"SSE2", &vectors::AlwaysRuns, &ToFloatSse2, &FromFloatSse2},
    {"AVX2", &vectors::RunsAvx2, &ToFloatAvx2, &FromFloatAvx2},
    {"AVX-512", &vectors::RunsAvx512, &ToFloatAvx512, &FromFloatAvx512},
};

#else

constexpr Int32SampleCode kCodes[] = {
    {"portable", &vectors::AlwaysRuns, &ToFloatEach, &FromFloatEach},
};

#endif

}  // namespace

std::span<const Int32SampleCode> Int32SampleCodes() {
    return kCodes;
}

const Int32SampleCode& FastestInt32SampleCode() {
    static const Int32SampleCode& fastest = vectors::Widest<Int32SampleCode>(kCodes);
    return fastest;
}

}  // namespace ztr::asio
