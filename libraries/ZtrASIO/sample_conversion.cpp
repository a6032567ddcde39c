#include "sample_conversion.h"

#include <cmath>
#include <cstdint>

#include "int32_sample_code.h"

namespace ztr::asio {

namespace {

constexpr double kScale16 = 32767.0;
constexpr double kScale24 = 8388607.0;

// value x scale truncated toward zero, held to [low, high]; NaN gives 0.
std::int64_t Scaled(float value, double scale, std::int64_t low, std::int64_t high) {
    const double x = static_cast<double>(value) * scale;
    if (!(x == x)) {
        return 0;
    }
    if (x <= static_cast<double>(low)) {
        return low;
    }
    if (x >= static_cast<double>(high)) {
        return high;
    }
    return static_cast<std::int64_t>(std::trunc(x));
}

void Int16ToFloat(const void* source, float* target, std::size_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    for (std::size_t i = 0; i < count; ++i) {
        const auto s = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        target[i] = static_cast<float>(s / kScale16);
    }
}

void Int24ToFloat(const void* source, float* target, std::size_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* b = bytes + 3 * i;
        std::int32_t s = b[0] | (b[1] << 8) | (b[2] << 16);
        s = (s ^ 0x800000) - 0x800000;  // sign from bit 23
        target[i] = static_cast<float>(s / kScale24);
    }
}

void Int16FromFloat(const float* source, void* target, std::size_t count) {
    auto* bytes = static_cast<std::uint8_t*>(target);
    for (std::size_t i = 0; i < count; ++i) {
        const auto s = static_cast<std::uint16_t>(Scaled(source[i], kScale16, -32768, 32767));
        bytes[2 * i] = static_cast<std::uint8_t>(s);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(s >> 8);
    }
}

void Int24FromFloat(const float* source, void* target, std::size_t count) {
    auto* bytes = static_cast<std::uint8_t*>(target);
    for (std::size_t i = 0; i < count; ++i) {
        const auto s = static_cast<std::uint32_t>(Scaled(source[i], kScale24, -8388608, 8388607));
        bytes[3 * i] = static_cast<std::uint8_t>(s);
        bytes[3 * i + 1] = static_cast<std::uint8_t>(s >> 8);
        bytes[3 * i + 2] = static_cast<std::uint8_t>(s >> 16);
    }
}

}  // namespace

int SampleSizeOf(ASIOSampleType type) {
    static constexpr int kSizes[32] = {2, 3, 4, 4, 8, 0, 0, 0, 4, 4, 4, 4, 0, 0, 0, 0,
                                       2, 3, 4, 4, 8, 0, 0, 0, 4, 4, 4, 4, 0, 0, 0, 0};
    return type >= 0 && type < 32 ? kSizes[type] : 0;
}

ToFloatFunction ToFloatFor(ASIOSampleType type) {
    switch (type) {
        case ASIOSTInt16LSB:
            return &Int16ToFloat;
        case ASIOSTInt24LSB:
            return &Int24ToFloat;
        case ASIOSTInt32LSB:
            return FastestInt32SampleCode().toFloat;
        default:
            return nullptr;
    }
}

FromFloatFunction FromFloatFor(ASIOSampleType type) {
    switch (type) {
        case ASIOSTInt16LSB:
            return &Int16FromFloat;
        case ASIOSTInt24LSB:
            return &Int24FromFloat;
        case ASIOSTInt32LSB:
            return FastestInt32SampleCode().fromFloat;
        default:
            return nullptr;
    }
}

bool ConvertToFloat(ASIOSampleType type, const void* source, float* target, std::size_t count) {
    const ToFloatFunction convert = ToFloatFor(type);
    if (convert == nullptr) {
        return false;
    }
    convert(source, target, count);
    return true;
}

bool ConvertFromFloat(ASIOSampleType type, const float* source, void* target, std::size_t count) {
    const FromFloatFunction convert = FromFloatFor(type);
    if (convert == nullptr) {
        return false;
    }
    convert(source, target, count);
    return true;
}

}  // namespace ztr::asio
