// The "Coordinate" parameter of the blocks that move spectra between FFT buffers and matrices, and
// the matrix layout they share: one row per bin k, one column per channel c, the element (k, c) at
// k x columns + c of the matrix's doubles.
#pragma once

#include "sound_analysis_block.h"

enum SpectrumCoordinates { kPolar, kCart };

// Parameter `id`: "Polar" (magnitudes and phases in radians) or "Cart" (real and imaginary
// parts), changeable while running.
template <class Block>
constexpr ZtrParamDecl<Block> CoordinateParam(int id, int Block::*member) {
    return ZtrParamDecl<Block>(id, "Coordinate", ZTRP_COMBO_PARAM, member, kDesignRun)
        .Options(ZtrLabels<"Polar", "Cart">);
}

constexpr int MatrixIndex(int bin, int channel, int channels) {
    return bin * channels + channel;
}
