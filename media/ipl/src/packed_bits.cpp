#include "packed_bits.h"

#include <array>
#include <bit>
#include <cstring>

#include <emmintrin.h>

namespace ztr::ipl {
namespace {

// Words are read and written in memory order.
static_assert(std::endian::native == std::endian::little);

// Each byte's eight bits as eight bytes of 0 or 1, the most significant bit in the first byte.
constexpr std::array<std::uint64_t, 256> MakeSpreads() {
    std::array<std::uint64_t, 256> spreads{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned j = 0; j < 8; ++j)
            spreads[b] |= std::uint64_t{(b >> (7 - j)) & 1u} << (8 * j);
    return spreads;
}

constexpr std::array<std::uint64_t, 256> kSpreads = MakeSpreads();

// Each byte with its bits in the opposite order.
constexpr std::array<unsigned char, 256> MakeReversals() {
    std::array<unsigned char, 256> reversals{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned j = 0; j < 8; ++j)
            reversals[b] = static_cast<unsigned char>(reversals[b] | (((b >> j) & 1u) << (7 - j)));
    return reversals;
}

constexpr std::array<unsigned char, 256> kReversals = MakeReversals();

// Sixteen bytes of values into two bytes of bits: the sign mask takes the first byte into the
// lowest bit, the bit order wants it in the highest.
void PackSixteen(const unsigned char* values, unsigned char* bits) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
    const unsigned zero =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
    const unsigned nonZero = ~zero & 0xffffu;
    bits[0] = kReversals[nonZero & 0xffu];
    bits[1] = kReversals[nonZero >> 8];
}

// Eight bytes of values into one byte of bits, the first value in the most significant bit.
unsigned char PackEight(const unsigned char* values) {
    std::uint64_t word;
    std::memcpy(&word, values, sizeof word);
    constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    // The high bit of each byte is set when the byte is non-zero (no carry crosses bytes).
    const std::uint64_t nonZero = (((word & kLow7) + kLow7) | word) & kHigh;
    // Gathers the eight flags into the top byte, byte j's flag into bit 7 - j.
    return static_cast<unsigned char>(((nonZero >> 7) * 0x8040201008040201ULL) >> 56);
}

// Whether bit i of a packed row is set.
unsigned BitAt(const unsigned char* row, std::int64_t i) {
    return (row[i >> 3] >> (7 - (i & 7))) & 1u;
}

void SetBit(unsigned char* row, std::int64_t i, bool on) {
    const auto bit = static_cast<unsigned char>(0x80u >> (i & 7));
    if (on)
        row[i >> 3] |= bit;
    else
        row[i >> 3] &= static_cast<unsigned char>(~bit);
}

}  // namespace

void UnpackBits(const unsigned char* row, std::int64_t firstBit, std::int64_t count,
                unsigned char* out) {
    std::int64_t i = firstBit;
    const std::int64_t end = firstBit + count;
    for (; i < end && (i & 7) != 0; ++i)
        *out++ = static_cast<unsigned char>(BitAt(row, i));
    for (; end - i >= 8; i += 8, out += 8)
        std::memcpy(out, &kSpreads[row[i >> 3]], 8);
    for (; i < end; ++i)
        *out++ = static_cast<unsigned char>(BitAt(row, i));
}

void PackBits(const unsigned char* values, std::int64_t count, unsigned char* row,
              std::int64_t firstBit) {
    std::int64_t i = firstBit;
    const std::int64_t end = firstBit + count;
    for (; i < end && (i & 7) != 0; ++i)
        SetBit(row, i, *values++ != 0);
    for (; end - i >= 16; i += 16, values += 16)
        PackSixteen(values, row + (i >> 3));
    for (; end - i >= 8; i += 8, values += 8)
        row[i >> 3] = PackEight(values);
    for (; i < end; ++i)
        SetBit(row, i, *values++ != 0);
}

}  // namespace ztr::ipl
