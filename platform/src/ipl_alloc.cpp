#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "ipl_internal.h"

namespace {

using namespace ztr::ipl;

// Every element type and any SIMD load finds its alignment at this boundary.
constexpr std::size_t kDataAlignment = 32;

template <class T>
void FillElements(char* data, int bytes, T value) {
    const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(T);
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(data + i * sizeof(T), &value, sizeof(T));
}

template <class T>
T Clamped(double value) {
    const double lo = static_cast<double>(std::numeric_limits<T>::lowest());
    const double hi = static_cast<double>(std::numeric_limits<T>::max());
    return static_cast<T>(std::clamp(value, lo, hi));
}

// Sets every element, padding included, to `value` (rounded and clamped to an integer depth).
void Fill(IplImage& image, double value) {
    char* data = image.imageData;
    const int bytes = image.imageSize;
    switch (image.depth) {
        case IPL_DEPTH_1U:
            std::memset(data, value != 0.0 ? 0xFF : 0x00, static_cast<std::size_t>(bytes));
            break;
        case IPL_DEPTH_8U:
            std::memset(data, Clamped<std::uint8_t>(std::nearbyint(value)),
                        static_cast<std::size_t>(bytes));
            break;
        case IPL_DEPTH_8S:
            std::memset(data,
                        static_cast<std::uint8_t>(Clamped<std::int8_t>(std::nearbyint(value))),
                        static_cast<std::size_t>(bytes));
            break;
        case IPL_DEPTH_16U:
            FillElements(data, bytes, Clamped<std::uint16_t>(std::nearbyint(value)));
            break;
        case IPL_DEPTH_16S:
            FillElements(data, bytes, Clamped<std::int16_t>(std::nearbyint(value)));
            break;
        case IPL_DEPTH_32S:
            FillElements(data, bytes, Clamped<std::int32_t>(std::nearbyint(value)));
            break;
        case IPL_DEPTH_32F:
            FillElements(data, bytes, static_cast<float>(value));
            break;
        default:
            break;
    }
}

void Allocate(IplImage* image, bool doFill, double fillValue, const char* func) {
    if (!image) {
        ZTR_IPL_ERROR(IPL_HeaderIsNull, func, "no header");
        return;
    }
    if (image->imageData || image->imageDataOrigin) {
        // Replacing data the header still points at would lose it or free another owner's block.
        ZTR_IPL_ERROR(IPL_BadDataPtr, func, "the header already holds data");
        return;
    }
    if (BitsOf(image->depth) == 0) {
        ZTR_IPL_ERROR(IPL_BadDepth, func, "the header's depth");
        return;
    }
    if (image->imageSize <= 0) {
        ZTR_IPL_ERROR(IPL_BadImageSize, func, "the header's data size");
        return;
    }
    const std::size_t size = static_cast<std::size_t>(image->imageSize);
    const std::size_t rounded = (size + kDataAlignment - 1) / kDataAlignment * kDataAlignment;
    auto* block = static_cast<char*>(std::aligned_alloc(kDataAlignment, rounded));
    if (!block) {
        ZTR_IPL_ERROR(IPL_StsNoMem, func, "the image data");
        return;
    }
    image->imageData = block;
    image->imageDataOrigin = block;
    if (doFill)
        Fill(*image, fillValue);
}

}  // namespace

void iplAllocateImage(IplImage* image, int doFill, int fillValue) {
    Allocate(image, doFill != 0, fillValue, "iplAllocateImage");
}

void iplAllocateImageFP(IplImage* image, int doFill, float fillValue) {
    Allocate(image, doFill != 0, fillValue, "iplAllocateImageFP");
}

void iplDeallocateImage(IplImage* image) {
    if (!image)
        return;
    std::free(image->imageDataOrigin);
    image->imageData = nullptr;
    image->imageDataOrigin = nullptr;
}

void iplDeallocate(IplImage* image, int flag) {
    if (!image)
        return;
    if (flag & IPL_IMAGE_DATA)
        iplDeallocateImage(image);
    if ((flag & IPL_IMAGE_ROI) && image->roi) {
        iplDeleteROI(image->roi);
        image->roi = nullptr;
    }
    if ((flag & IPL_IMAGE_MASK) && image->maskROI) {
        iplDeallocate(image->maskROI, IPL_IMAGE_ALL);
        image->maskROI = nullptr;
    }
    if (flag & IPL_IMAGE_HEADER)
        delete image;
}

IplImage* iplCloneImage(const IplImage* image) {
    constexpr const char* kClone = "iplCloneImage";
    if (!image) {
        ZTR_IPL_ERROR(IPL_HeaderIsNull, kClone, "no header");
        return nullptr;
    }
    auto* clone = new (std::nothrow) IplImage(*image);
    if (!clone) {
        ZTR_IPL_ERROR(IPL_StsNoMem, kClone, "the header");
        return nullptr;
    }
    clone->roi = nullptr;
    clone->maskROI = nullptr;
    clone->tileInfo = nullptr;
    clone->imageData = nullptr;
    clone->imageDataOrigin = nullptr;
    if (image->roi) {
        const IplROI& r = *image->roi;
        clone->roi = iplCreateROI(r.coi, r.xOffset, r.yOffset, r.width, r.height);
        if (!clone->roi) {
            delete clone;
            return nullptr;
        }
    }
    if (image->imageData) {
        iplAllocateImage(clone, 0, 0);
        if (!clone->imageData) {
            iplDeallocate(clone, IPL_IMAGE_ALL);
            return nullptr;
        }
        std::memcpy(clone->imageData, image->imageData, static_cast<std::size_t>(image->imageSize));
    }
    return clone;
}
