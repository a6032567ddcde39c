// The two random sources of the scalar generators, kept bit for bit so that a patch seeded the same
// way draws the same numbers as it always has.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>

namespace ztr::math {

// The Windows C runtime's rand(): a linear congruential generator whose seed is srand's argument,
// drawing integers 0..32767. Each block owns one, so the blocks of one scheduler thread do not
// take numbers out of each other's sequence.
class CCrtRandom {
public:
    static constexpr int kMax = 32767;

    explicit CCrtRandom(std::uint32_t seed = 1) : m_state(seed) {}

    void Seed(std::uint32_t seed) { m_state = seed; }

    int Next() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t m_state;
};

// Eleven words mixed by a lagged rotate-and-add: the uniform source of the scalar Generator.
class CRotatingRandom {
public:
    // Seed -1 takes the clock (seconds since 1970).
    static constexpr long long kClockSeed = -1;

    explicit CRotatingRandom(long long seed = kClockSeed) {
        std::uint32_t s = seed == kClockSeed ? static_cast<std::uint32_t>(std::time(nullptr))
                                             : static_cast<std::uint32_t>(seed);
        if (s == 0) {
            s = 0xFFFFFFFFu;
        }
        for (std::uint32_t& word : m_words) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            word = s;
        }
        for (int warmUp = 0; warmUp < 9; ++warmUp) {
            Step();
        }
    }

    // In [0, 1), with 32 significant bits.
    double NextUniform() { return static_cast<double>(Step()) / 4294967296.0; }

    std::uint32_t Step() {
        std::uint32_t& word = m_words[m_i];
        const std::uint32_t sum = word + m_words[m_j];
        word = (sum << 13) | (sum >> 19);
        m_i = m_i == 0 ? kLast : m_i - 1;
        m_j = m_j == 0 ? kLast : m_j - 1;
        return word;
    }

private:
    static constexpr int kLast = 10;

    std::array<std::uint32_t, kLast + 1> m_words{};
    int m_i = 0;
    int m_j = 7;
};

}  // namespace ztr::math
