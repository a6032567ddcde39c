// Blue-green-red pixels into the 32-bit pixels a painter draws without converting them.
#pragma once

#include <cstdint>

// `pixels` pixels of three bytes (blue, green, red) at `bgr` into opaque 0xffRRGGBB words at `out`.
void BgrToRgb32(const unsigned char* bgr, int pixels, std::uint32_t* out);
