// Four pixels a step with one byte shuffle where the processor has it (sixteen bytes loaded for
// twelve used, so the last pixels of a row go one by one), the rest one by one.
#include "bgr_to_rgb32.h"

#include <immintrin.h>

namespace {

void BgrToRgb32Plain(const unsigned char* bgr, int from, int pixels, std::uint32_t* out) {
    for (int x = from; x < pixels; ++x) {
        const unsigned char* p = bgr + 3 * x;
        out[x] = 0xff000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
    }
}

__attribute__((target("ssse3"))) int BgrToRgb32Shuffled(const unsigned char* bgr, int pixels,
                                                        std::uint32_t* out) {
    // Little-endian words: blue, green, red, then the opaque alpha ORed in.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    int x = 0;
    for (; x + 6 <= pixels; x += 4) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(_mm_shuffle_epi8(in, spread), opaque));
    }
    return x;
}

}  // namespace

void BgrToRgb32(const unsigned char* bgr, int pixels, std::uint32_t* out) {
    static const bool shuffle = __builtin_cpu_supports("ssse3");
    const int done = shuffle ? BgrToRgb32Shuffled(bgr, pixels, out) : 0;
    BgrToRgb32Plain(bgr, done, pixels, out);
}
