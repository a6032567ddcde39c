#include <cstdlib>

#include "ipl_internal.h"

namespace {

using namespace ztr::ipl;

constexpr const char* kConvert = "iplConvertFromDIB";

struct Colour {
    BYTE blue;
    BYTE green;
    BYTE red;
};

// Reads pixels of a packed bitmap as far as its header describes it.
class DibReader {
public:
    explicit DibReader(const BITMAPINFOHEADER& header)
        : header_(header),
          palette_(reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(&header) +
                                                    header.biSize)),
          paletteSize_(header.biBitCount <= 8
                           ? (header.biClrUsed ? header.biClrUsed : 1u << header.biBitCount)
                           : 0),
          bits_(reinterpret_cast<const BYTE*>(palette_ + paletteSize_)),
          stride_((static_cast<std::int64_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4) {}

    // Row 0 is the top row of the picture.
    Colour At(int x, int row) const {
        const int height = std::abs(header_.biHeight);
        const int memoryRow = header_.biHeight > 0 ? height - 1 - row : row;
        const BYTE* line = bits_ + memoryRow * stride_;
        switch (header_.biBitCount) {
            case 24:
                return {line[x * 3], line[x * 3 + 1], line[x * 3 + 2]};
            case 32:
                return {line[x * 4], line[x * 4 + 1], line[x * 4 + 2]};
            case 8:
                return Entry(line[x]);
            case 4:
                return Entry((line[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
            default:
                return Entry((line[x / 8] >> (7 - x % 8)) & 1);
        }
    }

private:
    // An index past the colour table the header declares reads as black.
    Colour Entry(unsigned index) const {
        if (index >= paletteSize_)
            return {0, 0, 0};
        const RGBQUAD& q = palette_[index];
        return {q.rgbBlue, q.rgbGreen, q.rgbRed};
    }

    const BITMAPINFOHEADER& header_;
    const RGBQUAD* palette_;
    DWORD paletteSize_;
    const BYTE* bits_;
    std::int64_t stride_;
};

BYTE Grey(const Colour& c) {
    return static_cast<BYTE>((c.red * 299 + c.green * 587 + c.blue * 114 + 500) / 1000);
}

IPLStatus Check(const BITMAPINFOHEADER* dib, const IplImage* image) {
    if (!dib || !image)
        return IPL_HeaderIsNull;
    if (!image->imageData)
        return IPL_BadDataPtr;
    const WORD bpp = dib->biBitCount;
    if (dib->biSize < sizeof(BITMAPINFOHEADER) || dib->biPlanes != 1 ||
        dib->biCompression != BI_RGB ||
        (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) ||
        (bpp <= 8 && dib->biClrUsed > (1u << bpp)))
        return IPL_StsBadArg;
    if (dib->biWidth != image->width || dib->biHeight == 0 ||
        (dib->biHeight != image->height && dib->biHeight != -image->height))
        return IPL_BadImageSize;
    if (image->depth == IPL_DEPTH_8U) {
        if (image->nChannels != 1 && image->nChannels != 3 && image->nChannels != 4)
            return IPL_BadNumChannels;
    } else if (image->depth == IPL_DEPTH_1U) {
        if (image->nChannels != 1)
            return IPL_BadNumChannels;
    } else {
        return IPL_BadDepth;
    }
    return IPL_StsOk;
}

}  // namespace

void iplConvertFromDIB(BITMAPINFOHEADER* dib, IplImage* image) {
    const IPLStatus refusal = Check(dib, image);
    if (refusal != IPL_StsOk) {
        ZTR_IPL_ERROR(refusal, kConvert, "the bitmap or the image");
        return;
    }
    const DibReader reader(*dib);
    const bool redFirst = image->channelSeq[0] == 'R';
    for (int row = 0; row < image->height; ++row) {
        const int y = image->origin == IPL_ORIGIN_BL ? image->height - 1 - row : row;
        for (int x = 0; x < image->width; ++x) {
            const Colour c = reader.At(x, row);
            if (image->depth == IPL_DEPTH_1U) {
                auto* line = reinterpret_cast<BYTE*>(RowOf(*image, y, 0));
                const BYTE mask = static_cast<BYTE>(0x80u >> (x % 8));
                line[x / 8] = Grey(c) >= 128 ? (line[x / 8] | mask) : (line[x / 8] & ~mask);
                continue;
            }
            const BYTE values[4] = {redFirst ? c.red : c.blue, c.green, redFirst ? c.blue : c.red,
                                    0xFF};
            if (image->nChannels == 1) {
                reinterpret_cast<BYTE*>(RowOf(*image, y, 0))[x] = Grey(c);
                continue;
            }
            for (int ch = 0; ch < image->nChannels; ++ch)
                reinterpret_cast<BYTE*>(RowOf(*image, y, ch))[IndexOf(*image, x, ch)] = values[ch];
        }
    }
}
