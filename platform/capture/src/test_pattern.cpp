#include "platform/capture/test_pattern.h"

#include <algorithm>

namespace ztr::capture {

namespace {

constexpr std::uint8_t kWhite = 235;
constexpr std::uint8_t kBlack = 16;

// The counter cell bit at (x, y), or -1 outside the counter.
int CounterBit(int x, int y, std::uint64_t n, int width) {
    if (y >= kCounterCell) {
        return -1;
    }
    const int cell = x / kCounterCell;
    if (cell >= kCounterBits || (cell + 1) * kCounterCell > width) {
        return -1;
    }
    return static_cast<int>((static_cast<std::uint32_t>(n) >> cell) & 1U);
}

std::uint8_t Clamp(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

std::uint8_t PatternLuma(int x, int y, std::uint64_t n) {
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(x + y) + 3 * n);
}

std::uint8_t PatternU(int cx, int cy, std::uint64_t n) {
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(4 * cx + cy) + n);
}

std::uint8_t PatternV(int cx, int cy, std::uint64_t n) {
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(cx + 4 * cy) + 2 * n);
}

void DrawTestPattern(std::uint64_t n, const FrameFormat& format, std::uint8_t* out) {
    const int w = format.width;
    const int h = format.height;
    if (FrameBytes(format) == 0) {
        return;
    }
    const int m = ChromaFactor(format.pixels);
    auto luma = [&](int x, int y) {
        const int bit = CounterBit(x, y, n, w);
        return bit < 0 ? PatternLuma(x, y, n) : (bit != 0 ? kWhite : kBlack);
    };
    auto inCounter = [&](int x, int y) { return CounterBit(x, y, n, w) >= 0; };
    switch (format.pixels) {
        case PixelFormat::Gray8:
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    *out++ = luma(x, y);
                }
            }
            return;
        case PixelFormat::Bgr24:
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Chroma at the 4:2:0 sample the pixel lies in, so all formats show one
                    // picture.
                    const bool counter = inCounter(x, y);
                    const int c = 298 * (luma(x, y) - 16);
                    const int d = counter ? 0 : PatternU(x / 2, y / 2, n) - 128;
                    const int e = counter ? 0 : PatternV(x / 2, y / 2, n) - 128;
                    *out++ = Clamp((c + 516 * d + 128) >> 8);            // blue
                    *out++ = Clamp((c - 100 * d - 208 * e + 128) >> 8);  // green
                    *out++ = Clamp((c + 409 * e + 128) >> 8);            // red
                }
            }
            return;
        case PixelFormat::Yuv420:
        case PixelFormat::Yuv410: {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    *out++ = luma(x, y);
                }
            }
            const int cw = w / m;
            const int ch = h / m;
            for (int plane = 0; plane < 2; ++plane) {
                for (int cy = 0; cy < ch; ++cy) {
                    for (int cx = 0; cx < cw; ++cx) {
                        const bool counter = inCounter(cx * m, cy * m);
                        *out++ = counter ? 128
                                         : (plane == 0 ? PatternU(cx, cy, n) : PatternV(cx, cy, n));
                    }
                }
            }
            return;
        }
    }
}

std::uint32_t ReadPatternCounter(const FrameFormat& format, const std::uint8_t* data,
                                 std::size_t stride) {
    const std::size_t step = format.pixels == PixelFormat::Bgr24 ? 3 : 1;
    std::uint32_t n = 0;
    for (int cell = 0; cell < kCounterBits; ++cell) {
        const int x = cell * kCounterCell + kCounterCell / 2;
        if ((cell + 1) * kCounterCell > format.width) {
            break;
        }
        const std::uint8_t v = data[static_cast<std::size_t>(kCounterCell / 2) * stride +
                                    static_cast<std::size_t>(x) * step];
        n |= (v > 128 ? 1U : 0U) << cell;
    }
    return n;
}

}  // namespace ztr::capture
