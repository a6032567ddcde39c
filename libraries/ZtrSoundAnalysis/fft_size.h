// How the FFT blocks size their transform against the sound buffers they stand for.
#pragma once

#include "platform/types.h"

// The "FFT buffer size" choices after "Least possible FFT": 256 to 16384 points.
inline constexpr int kFftSizeChoices = 8;

// Points of the transform for a choice and the samples per buffer: the least power of two (2 to
// 2^30) that holds the buffer, a fixed size, or 0 (no buffer fits, or no such choice).
constexpr int FftSizeFor(int choice, DWORD bufferSamples) {
    if (choice == 0) {
        for (int n = 1; n <= 30; ++n) {
            if ((1LL << n) >= static_cast<long long>(bufferSamples)) {
                return 1 << n;
            }
        }
        return 0;
    }
    if (choice >= 1 && choice < kFftSizeChoices) {
        return 128 << choice;
    }
    return 0;
}

inline constexpr const char* kFftSmallerThanBuffer =
    "FFT buffer size smaller than audio buffer size. Please choose either bigger FFT window or "
    "smaller audio buffer.\n";
