#include "media/image_view/bgr_conversion.h"

#include "media/ipl.h"

namespace ztr::imageview {

BgrConversion BgrConversionFor(ZTR_IMAGE_COLOR_MODEL model) {
    switch (model) {
        case ZTR_IMAGE_RGB:
            return {nullptr, true};
        case ZTR_IMAGE_HSV:
            return {&iplHSV2RGB, false};
        case ZTR_IMAGE_HLS:
            return {&iplHLS2RGB, false};
        case ZTR_IMAGE_XYZ:
            return {&iplXYZ2RGB, false};
        case ZTR_IMAGE_YUV:
            return {&iplYUV2RGB, false};
        case ZTR_IMAGE_YCr:
            return {&iplYCrCb2RGB, false};
        case ZTR_IMAGE_LUV:
            return {&iplLUV2RGB, false};
        default:
            return {};
    }
}

}  // namespace ztr::imageview
