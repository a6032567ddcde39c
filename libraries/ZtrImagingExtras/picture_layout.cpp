#include "picture_layout.h"

#include <cstdint>

namespace ztr::extras {

namespace {

bool IsGrey(const RGBQUAD& colour) {
    return colour.rgbRed == colour.rgbGreen && colour.rgbGreen == colour.rgbBlue;
}

bool IsBlack(const RGBQUAD& colour) {
    return IsGrey(colour) && colour.rgbRed == 0;
}

bool IsWhite(const RGBQUAD& colour) {
    return IsGrey(colour) && colour.rgbRed == 255;
}

// Every entry the pixels can name, unused ones too: an entry the file left out is black.
bool IsGreyPalette(const RGBQUAD* palette, unsigned entries) {
    for (unsigned i = 0; i < entries; ++i) {
        if (!IsGrey(palette[i]))
            return false;
    }
    return true;
}

bool IsGreyRamp(const RGBQUAD* palette, unsigned entries) {
    for (unsigned i = 0; i < entries; ++i) {
        if (!IsGrey(palette[i]) || palette[i].rgbRed != i)
            return false;
    }
    return true;
}

// The index of pixel x of a row of `bits` bits a pixel (1, 4 or 8), the leftmost in the high bits.
unsigned IndexAt(const BYTE* row, unsigned x, unsigned bits) {
    switch (bits) {
        case 1:
            return (row[x >> 3] >> (7 - (x & 7))) & 1u;
        case 4:
            return (row[x >> 1] >> ((x & 1) != 0 ? 0 : 4)) & 0xFu;
        default:
            return row[x];
    }
}

// The grey level of every pixel, read through the palette.
FIBITMAP* GreyLevels(FIBITMAP* bitmap, unsigned bits, const RGBQUAD* palette) {
    const unsigned width = FreeImage_GetWidth(bitmap);
    const unsigned height = FreeImage_GetHeight(bitmap);
    FIBITMAP* grey = FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 8);
    if (grey == nullptr)
        return nullptr;
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* in = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        BYTE* out = FreeImage_GetScanLine(grey, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x)
            out[x] = palette[IndexAt(in, x, bits)].rgbRed;
    }
    return grey;
}

// A black-and-white picture whose palette names white first, with its bits turned round.
FIBITMAP* WhiteAsSetBits(FIBITMAP* bitmap) {
    FIBITMAP* turned = FreeImage_Clone(bitmap);
    if (turned == nullptr)
        return nullptr;
    const unsigned bytes = FreeImage_GetLine(turned);
    for (unsigned y = 0; y < FreeImage_GetHeight(turned); ++y) {
        BYTE* row = FreeImage_GetScanLine(turned, static_cast<int>(y));
        for (unsigned i = 0; i < bytes; ++i)
            row[i] = static_cast<BYTE>(~row[i]);
    }
    RGBQUAD* palette = FreeImage_GetPalette(turned);
    palette[0] = RGBQUAD{0, 0, 0, 0};
    palette[1] = RGBQUAD{255, 255, 255, 0};
    return turned;
}

FIBITMAP* ThroughPalette(FIBITMAP* bitmap, unsigned bits) {
    const RGBQUAD* palette = FreeImage_GetPalette(bitmap);
    const unsigned entries = 1u << bits;
    if (palette == nullptr)
        return bitmap;
    if (bits == 1 && IsBlack(palette[0]) && IsWhite(palette[1]))
        return bitmap;
    if (bits == 1 && IsWhite(palette[0]) && IsBlack(palette[1]))
        return WhiteAsSetBits(bitmap);
    if (bits == 8 && IsGreyRamp(palette, entries))
        return bitmap;
    if (IsGreyPalette(palette, entries))
        return GreyLevels(bitmap, bits, palette);
    return FreeImage_ConvertTo24Bits(bitmap);
}

}  // namespace

FIBITMAP* ToOutputLayout(FIBITMAP* bitmap) {
    const unsigned bits = FreeImage_GetBPP(bitmap);
    switch (bits) {
        case 1:
        case 4:
        case 8:
            return ThroughPalette(bitmap, bits);
        case 24:
            return bitmap;
        default:
            return FreeImage_ConvertTo24Bits(bitmap);
    }
}

}  // namespace ztr::extras
