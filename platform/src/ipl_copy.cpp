#include <algorithm>
#include <cstring>

#include "ipl_internal.h"

namespace {

using namespace ztr::ipl;

constexpr const char* kCopy = "iplCopy";

// The part of an image an operation touches: a rectangle clipped to the image and a run of
// channels.
struct Region {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int firstChannel = 0;
    int channels = 0;
};

bool Resolve(const IplImage& image, Region* region) {
    *region = Region{0, 0, image.width, image.height, 0, image.nChannels};
    if (!image.roi)
        return true;
    const IplROI& roi = *image.roi;
    if (roi.coi < 0 || roi.coi > image.nChannels)
        return false;
    if (roi.coi > 0) {
        region->firstChannel = roi.coi - 1;
        region->channels = 1;
    }
    // 64-bit so that offsets and sizes near the int limits cannot wrap.
    const std::int64_t x0 = std::max<std::int64_t>(roi.xOffset, 0);
    const std::int64_t y0 = std::max<std::int64_t>(roi.yOffset, 0);
    const std::int64_t x1 =
        std::min<std::int64_t>(std::int64_t{roi.xOffset} + roi.width, image.width);
    const std::int64_t y1 =
        std::min<std::int64_t>(std::int64_t{roi.yOffset} + roi.height, image.height);
    region->x = static_cast<int>(std::min<std::int64_t>(x0, image.width));
    region->y = static_cast<int>(std::min<std::int64_t>(y0, image.height));
    region->width = static_cast<int>(std::max<std::int64_t>(x1 - x0, 0));
    region->height = static_cast<int>(std::max<std::int64_t>(y1 - y0, 0));
    return true;
}

// Whether every row of every plane the header describes lies inside its imageSize bytes.
bool DataHolds(const IplImage& image, int bits) {
    if (image.width < 0 || image.height < 0 || image.nChannels < 1 || image.widthStep < 0)
        return false;
    const std::int64_t rowBits = std::int64_t{image.width} * ChannelsPerRow(image) * bits;
    const std::int64_t planes = IsPlanar(image) ? image.nChannels : 1;
    return std::int64_t{image.widthStep} * 8 >= rowBits &&
           std::int64_t{image.widthStep} * image.height * planes <= image.imageSize;
}

bool WholeImage(const IplImage& image, const Region& r) {
    return r.x == 0 && r.y == 0 && r.width == image.width && r.height == image.height &&
           r.channels == image.nChannels;
}

void CopyBits(const IplImage& src, const Region& s, IplImage& dst, const Region& d, int width,
              int height) {
    for (int y = 0; y < height; ++y) {
        for (int k = 0; k < s.channels; ++k) {
            const int cs = s.firstChannel + k;
            const int cd = d.firstChannel + k;
            const auto* from = reinterpret_cast<const unsigned char*>(RowOf(src, s.y + y, cs));
            auto* to = reinterpret_cast<unsigned char*>(RowOf(dst, d.y + y, cd));
            for (int x = 0; x < width; ++x) {
                const std::int64_t is = IndexOf(src, s.x + x, cs);
                const std::int64_t id = IndexOf(dst, d.x + x, cd);
                const bool bit = (from[is / 8] >> (7 - is % 8)) & 1;
                const unsigned char mask = static_cast<unsigned char>(0x80u >> (id % 8));
                to[id / 8] = bit ? (to[id / 8] | mask) : (to[id / 8] & ~mask);
            }
        }
    }
}

void CopyElements(const IplImage& src, const Region& s, IplImage& dst, const Region& d, int width,
                  int height, int bytes) {
    const bool srcRows = !IsPlanar(src) && s.channels == src.nChannels;
    const bool dstRows = !IsPlanar(dst) && d.channels == dst.nChannels;
    if (srcRows && dstRows) {
        // Whole pixels side by side on both sides: one move per row.
        const std::size_t rowBytes = static_cast<std::size_t>(width) * s.channels * bytes;
        for (int y = 0; y < height; ++y) {
            std::memmove(RowOf(dst, d.y + y, 0) + IndexOf(dst, d.x, 0) * bytes,
                         RowOf(src, s.y + y, 0) + IndexOf(src, s.x, 0) * bytes, rowBytes);
        }
        return;
    }
    const std::int64_t srcStride = IsPlanar(src) ? bytes : std::int64_t{src.nChannels} * bytes;
    const std::int64_t dstStride = IsPlanar(dst) ? bytes : std::int64_t{dst.nChannels} * bytes;
    for (int y = 0; y < height; ++y) {
        for (int k = 0; k < s.channels; ++k) {
            const int cs = s.firstChannel + k;
            const int cd = d.firstChannel + k;
            const char* from = RowOf(src, s.y + y, cs) + IndexOf(src, s.x, cs) * bytes;
            char* to = RowOf(dst, d.y + y, cd) + IndexOf(dst, d.x, cd) * bytes;
            if (srcStride == bytes && dstStride == bytes) {
                std::memmove(to, from, static_cast<std::size_t>(width) * bytes);
                continue;
            }
            for (int x = 0; x < width; ++x)
                std::memmove(to + x * dstStride, from + x * srcStride,
                             static_cast<std::size_t>(bytes));
        }
    }
}

}  // namespace

void iplCopy(IplImage* src, IplImage* dst) {
    if (!src || !dst) {
        ZTR_IPL_ERROR(IPL_HeaderIsNull, kCopy, "no header");
        return;
    }
    if (!src->imageData || !dst->imageData) {
        ZTR_IPL_ERROR(IPL_BadDataPtr, kCopy, "an image without data");
        return;
    }
    const int bits = BitsOf(src->depth);
    if (bits == 0 || src->depth != dst->depth) {
        ZTR_IPL_ERROR(IPL_BadDepth, kCopy, "the depths differ");
        return;
    }
    if (!DataHolds(*src, bits) || !DataHolds(*dst, bits)) {
        ZTR_IPL_ERROR(IPL_BadImageSize, kCopy, "sizes do not fit the data");
        return;
    }
    Region s;
    Region d;
    if (!Resolve(*src, &s) || !Resolve(*dst, &d)) {
        ZTR_IPL_ERROR(IPL_BadCOI, kCopy, "a channel of interest outside the image");
        return;
    }
    if (s.channels != d.channels) {
        ZTR_IPL_ERROR(IPL_BadNumChannels, kCopy, "the channels taken differ");
        return;
    }
    const int width = std::min(s.width, d.width);
    const int height = std::min(s.height, d.height);
    if (width == 0 || height == 0)
        return;

    if (WholeImage(*src, s) && WholeImage(*dst, d) && src->width == dst->width &&
        src->height == dst->height && IsPlanar(*src) == IsPlanar(*dst) &&
        src->widthStep == dst->widthStep) {
        // Identical layouts: the data is one block, padding included.
        std::memmove(dst->imageData, src->imageData,
                     static_cast<std::size_t>(std::min(src->imageSize, dst->imageSize)));
        return;
    }
    if (bits == 1)
        CopyBits(*src, s, *dst, d, width, height);
    else
        CopyElements(*src, s, *dst, d, width, height, bits / 8);
}
