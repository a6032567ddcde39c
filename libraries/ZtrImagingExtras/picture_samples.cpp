#include "picture_samples.h"

#include <cmath>
#include <cstdint>

namespace ztr::extras {

namespace {

std::uint8_t From16(unsigned value) {
    return static_cast<std::uint8_t>((value * 255u + 32767u) / 65535u);
}

std::uint8_t FromFloat(float value) {
    // NaN compares false both ways and ends as black.
    const double clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0;
    return static_cast<std::uint8_t>(std::floor(clamped * 255.0 + 0.5));
}

template <class Sample>
void GreyRows(FIBITMAP* from, FIBITMAP* to, std::uint8_t (*convert)(Sample)) {
    const unsigned width = FreeImage_GetWidth(from);
    for (unsigned y = 0; y < FreeImage_GetHeight(from); ++y) {
        const auto* in = reinterpret_cast<const Sample*>(FreeImage_GetScanLine(from, y));
        BYTE* out = FreeImage_GetScanLine(to, y);
        for (unsigned x = 0; x < width; ++x)
            out[x] = convert(in[x]);
    }
}

template <class Pixel, class Sample>
void ColourRows(FIBITMAP* from, FIBITMAP* to, std::uint8_t (*convert)(Sample)) {
    const unsigned width = FreeImage_GetWidth(from);
    for (unsigned y = 0; y < FreeImage_GetHeight(from); ++y) {
        const auto* in = reinterpret_cast<const Pixel*>(FreeImage_GetScanLine(from, y));
        BYTE* out = FreeImage_GetScanLine(to, y);
        for (unsigned x = 0; x < width; ++x, out += 3) {
            out[FI_RGBA_RED] = convert(in[x].red);
            out[FI_RGBA_GREEN] = convert(in[x].green);
            out[FI_RGBA_BLUE] = convert(in[x].blue);
        }
    }
}

std::uint8_t Word(WORD value) {
    return From16(value);
}

}  // namespace

bool IsConvertibleSampleType(FREE_IMAGE_TYPE type) {
    switch (type) {
        case FIT_BITMAP:
        case FIT_UINT16:
        case FIT_RGB16:
        case FIT_RGBA16:
        case FIT_FLOAT:
        case FIT_RGBF:
        case FIT_RGBAF:
            return true;
        default:
            return false;
    }
}

const char* SampleTypeName(FREE_IMAGE_TYPE type) {
    switch (type) {
        case FIT_INT16:
            return "16-bit signed integer";
        case FIT_UINT32:
            return "32-bit unsigned integer";
        case FIT_INT32:
            return "32-bit signed integer";
        case FIT_DOUBLE:
            return "64-bit floating-point";
        case FIT_COMPLEX:
            return "complex";
        default:
            return "unknown";
    }
}

FIBITMAP* ConvertTo8BitsAChannel(FIBITMAP* bitmap) {
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    const bool grey = type == FIT_UINT16 || type == FIT_FLOAT;
    FIBITMAP* converted =
        FreeImage_Allocate(static_cast<int>(FreeImage_GetWidth(bitmap)),
                           static_cast<int>(FreeImage_GetHeight(bitmap)), grey ? 8 : 24);
    if (converted == nullptr)
        return nullptr;
    switch (type) {
        case FIT_UINT16:
            GreyRows<WORD>(bitmap, converted, Word);
            break;
        case FIT_FLOAT:
            GreyRows<float>(bitmap, converted, FromFloat);
            break;
        case FIT_RGB16:
            ColourRows<FIRGB16, WORD>(bitmap, converted, Word);
            break;
        case FIT_RGBA16:
            ColourRows<FIRGBA16, WORD>(bitmap, converted, Word);
            break;
        case FIT_RGBF:
            ColourRows<FIRGBF, float>(bitmap, converted, FromFloat);
            break;
        case FIT_RGBAF:
            ColourRows<FIRGBAF, float>(bitmap, converted, FromFloat);
            break;
        default:
            FreeImage_Unload(converted);
            return nullptr;
    }
    return converted;
}

}  // namespace ztr::extras
