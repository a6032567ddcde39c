#include "media/ipl_image_utilities.h"

#include <algorithm>

namespace {

struct ChannelNames {
    const char* model;
    const char* sequence;
};

ChannelNames NamesFor(int channels) {
    switch (channels) {
        case 1:
            return {"GRAY", "GRAY"};
        case 3:
            return {"RGB", "BGR"};
        case 4:
            return {"RGB", "BGRA"};
        default:
            return {"", ""};
    }
}

}  // namespace

IplImage* CreateIplImage(int width, int height, int depth, int channels, int origin) {
    const ChannelNames names = NamesFor(channels);
    IplImage* image = iplCreateImageHeader(channels, 0, depth, names.model, names.sequence,
                                           IPL_DATA_ORDER_PIXEL, origin, IPL_ALIGN_DWORD, width,
                                           height, nullptr, nullptr, nullptr, nullptr);
    if (image == nullptr) {
        return nullptr;
    }
    if (depth == IPL_DEPTH_32F) {
        iplAllocateImageFP(image, 0, 0.0f);
    } else {
        iplAllocateImage(image, 0, 0);
    }
    if (image->imageData == nullptr) {
        iplDeallocate(image, IPL_IMAGE_ALL);
        return nullptr;
    }
    return image;
}

bool CRowOrderCopy::Prepare(int width, int height, int depth, int channels, int fromOrigin,
                            int toOrigin) {
    if (fromOrigin == toOrigin) {
        Free();
        return true;
    }
    if (m_copy != nullptr && m_copy->width == width && m_copy->height == height &&
        m_copy->depth == depth && m_copy->nChannels == channels && m_copy->origin == toOrigin) {
        return true;
    }
    Free();
    m_copy = CreateIplImage(width, height, depth, channels, toOrigin);
    return m_copy != nullptr;
}

IplImage* CRowOrderCopy::InOrigin(IplImage* image, int origin) {
    if (image->origin == origin) {
        return image;
    }
    if (!Prepare(image->width, image->height, image->depth, image->nChannels, image->origin,
                 origin)) {
        return nullptr;
    }
    std::copy_n(image->channelSeq, sizeof m_copy->channelSeq, m_copy->channelSeq);
    iplMirror(image, m_copy, 0);
    return m_copy;
}

void CRowOrderCopy::Free() {
    if (m_copy != nullptr) {
        iplDeallocate(m_copy, IPL_IMAGE_ALL);
        m_copy = nullptr;
    }
}
