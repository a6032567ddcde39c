#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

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

// Elements of `Bytes` bytes, `srcStride` and `dstStride` bytes apart, moved one after the other
// as a move of each would (source and destination may share memory), without a call for each.
template <int Bytes>
void CopyStrided(const char* from, std::int64_t srcStride, char* to, std::int64_t dstStride,
                 int width) {
    for (int x = 0; x < width; ++x, from += srcStride, to += dstStride) {
        char element[Bytes];
        std::memcpy(element, from, Bytes);
        std::memcpy(to, element, Bytes);
    }
}

// Where sixteen 1-byte elements `Stride` bytes apart lie in the Stride vectors of 16 bytes from
// the first: for each vector, the lane each element takes out (`gather`, 0x80 for none), the
// element each lane takes in (`scatter`) and the lanes that hold other bytes (`keep`).
template <int Stride>
struct Lanes {
    unsigned char gather[Stride][16]{};
    unsigned char scatter[Stride][16]{};
    unsigned char keep[Stride][16]{};
};

template <int Stride>
constexpr Lanes<Stride> MakeLanes() {
    Lanes<Stride> lanes;
    for (int v = 0; v < Stride; ++v) {
        for (int j = 0; j < 16; ++j) {
            const int element = j * Stride;
            lanes.gather[v][j] =
                element / 16 == v ? static_cast<unsigned char>(element % 16) : 0x80;
            const int byte = 16 * v + j;
            const bool ours = byte % Stride == 0;
            lanes.scatter[v][j] = ours ? static_cast<unsigned char>(byte / Stride) : 0x80;
            lanes.keep[v][j] = ours ? 0x00 : 0xff;
        }
    }
    return lanes;
}

template <int Stride>
constexpr Lanes<Stride> kLanes = MakeLanes<Stride>();

__attribute__((target("ssse3"))) inline __m128i Load16(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

template <int Stride>
__attribute__((target("ssse3"))) __m128i GatherSixteen(const char* from) {
    if constexpr (Stride == 1) {
        return Load16(from);
    } else {
        __m128i out = _mm_setzero_si128();
        for (int v = 0; v < Stride; ++v)
            out = _mm_or_si128(
                out, _mm_shuffle_epi8(Load16(from + 16 * v), Load16(kLanes<Stride>.gather[v])));
        return out;
    }
}

template <int Stride>
__attribute__((target("ssse3"))) void ScatterSixteen(char* to, __m128i values) {
    if constexpr (Stride == 1) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), values);
    } else {
        for (int v = 0; v < Stride; ++v) {
            const __m128i keep = Load16(kLanes<Stride>.keep[v]);
            const __m128i placed = _mm_shuffle_epi8(values, Load16(kLanes<Stride>.scatter[v]));
            const __m128i old = Load16(to + 16 * v);
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(to + 16 * v),
                _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, placed)));
        }
    }
}

// Copies whole blocks of sixteen 1-byte elements and returns how many elements it copied. A
// block's vectors reach past its last element into the next pixel, so the last pixel is left
// to the caller; the bytes of other channels it rewrites keep their values.
template <int SrcStride, int DstStride>
__attribute__((target("ssse3"))) int CopySixteens(const char* from, char* to, int width) {
    int x = 0;
    for (; x + 16 < width; x += 16)
        ScatterSixteen<DstStride>(to + x * DstStride,
                                  GatherSixteen<SrcStride>(from + x * SrcStride));
    return x;
}

// The blocks of one-byte elements between the interleaved layouts of 1, 3 and 4 channels; 0
// for other strides or where the processor lacks SSSE3.
int CopyByteBlocks(const char* from, std::int64_t srcStride, char* to, std::int64_t dstStride,
                   int width) {
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (!ssse3)
        return 0;
    const auto pick = [&](auto src) -> int {
        constexpr int kSrc = decltype(src)::value;
        switch (dstStride) {
            case 1:
                return CopySixteens<kSrc, 1>(from, to, width);
            case 3:
                return CopySixteens<kSrc, 3>(from, to, width);
            case 4:
                return CopySixteens<kSrc, 4>(from, to, width);
            default:
                return 0;
        }
    };
    switch (srcStride) {
        case 1:
            return pick(std::integral_constant<int, 1>{});
        case 3:
            return pick(std::integral_constant<int, 3>{});
        case 4:
            return pick(std::integral_constant<int, 4>{});
        default:
            return 0;
    }
}

bool ShareMemory(const IplImage& a, const IplImage& b) {
    return a.imageData < b.imageData + b.imageSize && b.imageData < a.imageData + a.imageSize;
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
    const bool apart = !ShareMemory(src, dst);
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
            switch (bytes) {
                case 1: {
                    // Blocks only between separate images: within one, a move of each element
                    // in turn may read what an earlier one wrote.
                    const int done =
                        apart ? CopyByteBlocks(from, srcStride, to, dstStride, width) : 0;
                    CopyStrided<1>(from + done * srcStride, srcStride, to + done * dstStride,
                                   dstStride, width - done);
                    break;
                }
                case 2:
                    CopyStrided<2>(from, srcStride, to, dstStride, width);
                    break;
                case 4:
                    CopyStrided<4>(from, srcStride, to, dstStride, width);
                    break;
                default:
                    for (int x = 0; x < width; ++x)
                        std::memmove(to + x * dstStride, from + x * srcStride,
                                     static_cast<std::size_t>(bytes));
            }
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
