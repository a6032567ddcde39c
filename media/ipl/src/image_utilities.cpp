#include "media/ipl_image_utilities.h"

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
