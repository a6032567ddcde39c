#include <climits>
#include <cstring>
#include <new>

#include "ipl_internal.h"

namespace ztr::ipl {

int BitsOf(int depth) {
    switch (depth) {
        case IPL_DEPTH_1U:
            return 1;
        case IPL_DEPTH_8U:
        case IPL_DEPTH_8S:
            return 8;
        case IPL_DEPTH_16U:
        case IPL_DEPTH_16S:
            return 16;
        case IPL_DEPTH_32F:
        case IPL_DEPTH_32S:
            return 32;
        default:
            return 0;
    }
}

}  // namespace ztr::ipl

namespace {

using namespace ztr::ipl;

constexpr const char* kCreate = "iplCreateImageHeader";

void CopyName(char (&field)[4], const char* text) {
    std::memset(field, 0, sizeof field);
    if (!text)
        return;
    for (std::size_t i = 0; i < sizeof field && text[i] != '\0'; ++i)
        field[i] = text[i];
}

bool IsAlignment(int align) {
    return align == IPL_ALIGN_4BYTES || align == IPL_ALIGN_8BYTES || align == IPL_ALIGN_16BYTES ||
           align == IPL_ALIGN_32BYTES;
}

}  // namespace

IplImage* iplCreateImageHeader(int nChannels, int alphaChannel, int depth, const char* colorModel,
                               const char* channelSeq, int dataOrder, int origin, int align,
                               int width, int height, IplROI* roi, IplImage* maskROI, void* imageId,
                               IplTileInfo* tileInfo) {
    const int bits = BitsOf(depth);
    IPLStatus refusal = IPL_StsOk;
    if (bits == 0)
        refusal = IPL_BadDepth;
    else if (nChannels < 1)
        refusal = IPL_BadNumChannels;
    else if (alphaChannel < 0 || alphaChannel > nChannels)
        refusal = IPL_BadAlphaChannel;
    else if (dataOrder != IPL_DATA_ORDER_PIXEL && dataOrder != IPL_DATA_ORDER_PLANE)
        refusal = IPL_BadOrder;
    else if (origin != IPL_ORIGIN_TL && origin != IPL_ORIGIN_BL)
        refusal = IPL_BadOrigin;
    else if (!IsAlignment(align))
        refusal = IPL_BadAlign;
    else if (width < 1 || height < 1)
        refusal = IPL_BadImageSize;
    else if (tileInfo)
        refusal = IPL_StsBadArg;
    if (refusal != IPL_StsOk) {
        ZTR_IPL_ERROR(refusal, kCreate, "the header's fields");
        return nullptr;
    }

    const bool planar = dataOrder == IPL_DATA_ORDER_PLANE && nChannels > 1;
    // Offsets inside the data are ints, so the whole block must be addressable by one. Each
    // product is bounded before the next is taken: ints multiplied in 64 bits stay below 2^62,
    // and a row of no more than 8 x INT_MAX samples of at most 64 bits below 2^40.
    const std::int64_t samplesPerRow = std::int64_t{width} * (planar ? 1 : nChannels);
    const std::int64_t step = samplesPerRow > std::int64_t{8} * INT_MAX
                                  ? std::int64_t{INT_MAX} + 1
                                  : AlignUp(PackedRowBytes(samplesPerRow, 1, bits), align);
    const std::int64_t planeSize = step > INT_MAX ? step : step * height;
    const std::int64_t size =
        planeSize > INT_MAX ? planeSize : planeSize * (planar ? nChannels : 1);
    if (step > INT_MAX || size > INT_MAX) {
        ZTR_IPL_ERROR(IPL_BadImageSize, kCreate, "the data would not fit in an int");
        return nullptr;
    }

    auto* image = new (std::nothrow) IplImage{};
    if (!image) {
        ZTR_IPL_ERROR(IPL_StsNoMem, kCreate, "the header");
        return nullptr;
    }
    image->nSize = sizeof(IplImage);
    image->nChannels = nChannels;
    image->alphaChannel = alphaChannel;
    image->depth = depth;
    CopyName(image->colorModel, colorModel);
    CopyName(image->channelSeq, channelSeq);
    image->dataOrder = dataOrder;
    image->origin = origin;
    image->align = align;
    image->width = width;
    image->height = height;
    image->roi = roi;
    image->maskROI = maskROI;
    image->imageId = imageId;
    image->imageSize = static_cast<int>(size);
    image->widthStep = static_cast<int>(step);
    return image;
}

IplROI* iplCreateROI(int coi, int xOffset, int yOffset, int width, int height) {
    auto* roi = new (std::nothrow) IplROI{coi, xOffset, yOffset, width, height};
    if (!roi)
        ZTR_IPL_ERROR(IPL_StsNoMem, "iplCreateROI", "the region");
    return roi;
}

void iplSetROI(IplROI* roi, int coi, int xOffset, int yOffset, int width, int height) {
    if (!roi) {
        ZTR_IPL_ERROR(IPL_StsBadArg, "iplSetROI", "no region");
        return;
    }
    *roi = IplROI{coi, xOffset, yOffset, width, height};
}

void iplDeleteROI(IplROI* roi) {
    delete roi;
}
