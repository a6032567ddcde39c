#include "image_format.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr ImageNames kNames[] = {
    {"RGB", "BGR"},  // ZTR_IMAGE_BGR
    {"RGB", "RGB"},  // ZTR_IMAGE_RGB
    {"GRAY", "GRAY"}, {"HSV", "HSV"}, {"HLS", "HLS"}, {"XYZ", "XYZ"},     {"YUV", "YUV"},
    {"YCr", "YCr"},   {"YCC", "YCC"}, {"LUV", "LUV"}, {nullptr, nullptr},  // ZTR_IMAGE_UNDEFINED
};
static_assert(std::size(kNames) == ZTR_IMAGE_UNDEFINED + 1);

}  // namespace

bool ImageNamesOf(ZTR_IMAGE_COLOR_MODEL model, ImageNames* names) {
    if (model < ZTR_IMAGE_BGR || model > ZTR_IMAGE_UNDEFINED)
        return false;
    *names = kNames[model];
    return true;
}

const char* ImageDepthName(int depth) {
    switch (depth) {
        case IPL_DEPTH_1U:
            return "1-bit";
        case IPL_DEPTH_8U:
            return "8-bit unsigned";
        case IPL_DEPTH_8S:
            return "8-bit signed";
        case IPL_DEPTH_16U:
            return "16-bit unsigned";
        case IPL_DEPTH_16S:
            return "16-bit signed";
        case IPL_DEPTH_32F:
            return "32-bit float";
        case IPL_DEPTH_32S:
            return "32-bit signed";
        default:
            return "";
    }
}

std::string ImageInfoText(const ZTR_IMAGE_INIT_DATA& d, const ImageNames& names) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "Dimensions (WxH): %ix%i;\nChannels: %i; Ch.Depth: %s;\n"
                  "ColorModel: %s; Channel Sequence: %s;\n",
                  d.iWidth, d.iHeight, d.iNumberOfChannels, ImageDepthName(d.iDepth),
                  names.colorModel ? names.colorModel : "",
                  names.channelSeq ? names.channelSeq : "");
    return text;
}

bool BuildDisplayHeader(const ZTR_IMAGE_INIT_DATA& d, const IplImage& image,
                        ZTR_IMAGE_BITMAPINFO* bmi) {
    std::memset(bmi, 0, sizeof *bmi);
    const int channels = d.iNumberOfChannels;
    // A 1-bit bitmap has one bit a pixel: an image with more channels has more and cannot be
    // shown as one.
    const bool displayable =
        (channels == 1 || channels == 3) &&
        (d.eColorModel == ZTR_IMAGE_BGR || d.eColorModel == ZTR_IMAGE_GRAY) &&
        (d.iDepth == IPL_DEPTH_8U || (d.iDepth == IPL_DEPTH_1U && channels == 1)) &&
        (d.bPixelOrder || channels == 1) && !d.bAlignQuadWord;
    if (!displayable)
        return false;
    BITMAPINFOHEADER& h = bmi->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = d.iWidth;
    h.biHeight = d.bFlipped ? d.iHeight : -d.iHeight;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(d.iDepth == IPL_DEPTH_1U ? 1 : channels * 8);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(image.imageSize);
    if (d.iDepth == IPL_DEPTH_1U) {
        bmi->bmiColors[1] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
    } else if (channels == 1) {
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<BYTE>(i);
            bmi->bmiColors[i] = RGBQUAD{v, v, v, 0};
        }
    }
    return true;
}
