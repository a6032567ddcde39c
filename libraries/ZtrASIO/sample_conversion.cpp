#include "sample_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ztr::asio {

namespace {

constexpr double kScale16 = 32767.0;
constexpr double kScale24 = 8388607.0;
constexpr float kScale32 = 2147483648.0f;
constexpr float kInverse32 = 1.0f / 2147483648.0f;
// The largest float below 2^31.
constexpr float kBelowScale32 = 2147483520.0f;

// value x scale truncated toward zero, held to [low, high]; NaN gives 0.
std::int64_t Scaled(float value, double scale, std::int64_t low, std::int64_t high) {
    const double x = static_cast<double>(value) * scale;
    if (!(x == x)) {
        return 0;
    }
    if (x <= static_cast<double>(low)) {
        return low;
    }
    if (x >= static_cast<double>(high)) {
        return high;
    }
    return static_cast<std::int64_t>(std::trunc(x));
}

// value x 2^31 (exact in a float) truncated toward zero and held to the 32-bit range; NaN gives 0.
std::int32_t Scaled32(float value) {
    const float x = value * kScale32;
    const float held = x < -kScale32 ? -kScale32 : (x > kBelowScale32 ? kBelowScale32 : x);
    const auto s = static_cast<std::int32_t>(x == x ? held : 0.0f);
    return x >= kScale32 ? 2147483647 : s;
}

// The 32-bit loops run over blocks of a fixed size held in local arrays, so that the compiler
// sees no aliasing between the byte buffer and the floats and vectorises them.
constexpr std::size_t kBlock = 64;

// fn(at, n) for consecutive blocks; whole blocks pass their size as a constant of the type.
template <class Fn>
void InBlocks(std::size_t count, Fn fn) {
    std::size_t at = 0;
    for (; at + kBlock <= count; at += kBlock) {
        fn(at, std::integral_constant<std::size_t, kBlock>{});
    }
    if (at < count) {
        fn(at, count - at);
    }
}

}  // namespace

int SampleSizeOf(ASIOSampleType type) {
    static constexpr int kSizes[32] = {2, 3, 4, 4, 8, 0, 0, 0, 4, 4, 4, 4, 0, 0, 0, 0,
                                       2, 3, 4, 4, 8, 0, 0, 0, 4, 4, 4, 4, 0, 0, 0, 0};
    return type >= 0 && type < 32 ? kSizes[type] : 0;
}

bool ConvertToFloat(ASIOSampleType type, const void* source, float* target, std::size_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    switch (type) {
        case ASIOSTInt16LSB:
            for (std::size_t i = 0; i < count; ++i) {
                const auto s = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
                target[i] = static_cast<float>(s / kScale16);
            }
            return true;
        case ASIOSTInt24LSB:
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t* b = bytes + 3 * i;
                std::int32_t s = b[0] | (b[1] << 8) | (b[2] << 16);
                s = (s ^ 0x800000) - 0x800000;  // sign from bit 23
                target[i] = static_cast<float>(s / kScale24);
            }
            return true;
        case ASIOSTInt32LSB:
            // The scale is a power of two, so scaling the float is exact and the result is the
            // one of dividing in double.
            InBlocks(count, [&](std::size_t at, auto n) {
                std::int32_t s[kBlock];
                std::memcpy(s, bytes + 4 * at, 4 * n);  // the platform is little-endian
                for (std::size_t i = 0; i < n; ++i) {
                    target[at + i] = static_cast<float>(s[i]) * kInverse32;
                }
            });
            return true;
        default:
            return false;
    }
}

bool ConvertFromFloat(ASIOSampleType type, const float* source, void* target, std::size_t count) {
    auto* bytes = static_cast<std::uint8_t*>(target);
    switch (type) {
        case ASIOSTInt16LSB:
            for (std::size_t i = 0; i < count; ++i) {
                const auto s =
                    static_cast<std::uint16_t>(Scaled(source[i], kScale16, -32768, 32767));
                bytes[2 * i] = static_cast<std::uint8_t>(s);
                bytes[2 * i + 1] = static_cast<std::uint8_t>(s >> 8);
            }
            return true;
        case ASIOSTInt24LSB:
            for (std::size_t i = 0; i < count; ++i) {
                const auto s =
                    static_cast<std::uint32_t>(Scaled(source[i], kScale24, -8388608, 8388607));
                bytes[3 * i] = static_cast<std::uint8_t>(s);
                bytes[3 * i + 1] = static_cast<std::uint8_t>(s >> 8);
                bytes[3 * i + 2] = static_cast<std::uint8_t>(s >> 16);
            }
            return true;
        case ASIOSTInt32LSB: {
            std::size_t i = 0;
#if defined(__SSE2__)
            // Four at a time: the truncating conversion gives 0x80000000 for NaN and for anything
            // outside the range; flipping its bits where x >= 2^31 gives the top, and the ordered
            // mask clears NaN, so the result is Scaled32's bit for bit.
            const __m128 scale = _mm_set1_ps(kScale32);
            for (; i + 4 <= count; i += 4) {
                const __m128 x = _mm_mul_ps(_mm_loadu_ps(source + i), scale);
                __m128i s = _mm_cvttps_epi32(x);
                s = _mm_xor_si128(s, _mm_castps_si128(_mm_cmpge_ps(x, scale)));
                s = _mm_and_si128(s, _mm_castps_si128(_mm_cmpord_ps(x, x)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + 4 * i), s);
            }
#endif
            for (; i < count; ++i) {
                const std::int32_t s = Scaled32(source[i]);
                std::memcpy(bytes + 4 * i, &s, 4);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace ztr::asio
