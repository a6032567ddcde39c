// The 32-bit integer sample conversions, the ones every JACK period runs four times per channel,
// in one version per instruction set. Each version gives the same bits as every other: input over
// 2^31; output times 2^31 truncated toward zero, a value at or above full scale held at
// 0x7FFFFFFF, below it at 0x80000000, NaN as 0. The fastest version this processor runs is chosen
// once, at the first use.
#pragma once

#include <cstddef>
#include <span>

namespace ztr::asio {

struct Int32SampleCode {
    const char* name;
    // Whether this processor runs the version.
    bool (*runs)();
    // count little-endian samples at source (any alignment) into floats, and back.
    void (*toFloat)(const void* source, float* target, std::size_t count);
    void (*fromFloat)(const float* source, void* target, std::size_t count);
};

// Every version, the portable one first; the ones this processor does not run are listed too.
std::span<const Int32SampleCode> Int32SampleCodes();

// The fastest version this processor runs.
const Int32SampleCode& FastestInt32SampleCode();

}  // namespace ztr::asio
