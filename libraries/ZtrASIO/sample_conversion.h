// The driver's integer samples to and from float channels, by sample type. Input: 16-bit samples
// over 32767, 24-bit (three bytes, least significant first) over 8388607, 32-bit over 2^31.
// Output: the value times the same scale, truncated toward zero and clipped to the integer's range,
// so that a full-scale value never wraps to the opposite sign.
#pragma once

#include <cstddef>

#include "asio_types.h"

namespace ztr::asio {

using ToFloatFunction = void (*)(const void* source, float* target, std::size_t count);
using FromFloatFunction = void (*)(const float* source, void* target, std::size_t count);

// The conversions of one type, for a caller that converts the same type again and again; NULL for
// a type these functions do not convert.
ToFloatFunction ToFloatFor(ASIOSampleType type);
FromFloatFunction FromFloatFor(ASIOSampleType type);

// False for a type these functions do not convert (nothing is read or written then).
bool ConvertToFloat(ASIOSampleType type, const void* source, float* target, std::size_t count);
bool ConvertFromFloat(ASIOSampleType type, const float* source, void* target, std::size_t count);

}  // namespace ztr::asio
