// Output samples limited to full scale on their way out of the effect. This runs at every pass
// over every output channel, so it comes in one version per instruction set, all giving the same
// samples; the fastest version this processor runs is chosen once, at the first use.
#pragma once

#include <cstddef>
#include <span>

namespace ztr::vst {

struct ClipCode {
    const char* name;
    // Whether this processor runs the version.
    bool (*runs)();
    // samples[i] limited to -1.0 .. 1.0, for n samples (a NaN stays as it is).
    void (*clip)(float* samples, std::size_t n);
};

// Every version, the portable one first; the ones this processor does not run are listed too.
std::span<const ClipCode> ClipCodes();

// The fastest version this processor runs.
void ClipInPlace(float* samples, std::size_t n);

}  // namespace ztr::vst
