#include "video_images.h"

#include <algorithm>
#include <cstring>

namespace ztr::video {

ZTR_IMAGE_INIT_DATA ImageFormat(int width, int height, int channels, ZTR_IMAGE_COLOR_MODEL model,
                                bool flipped, bool pixelOrder) {
    ZTR_IMAGE_INIT_DATA format{};
    format.iWidth = width;
    format.iHeight = height;
    format.iDepth = IPL_DEPTH_8U;
    format.iNumberOfChannels = channels;
    format.eColorModel = model;
    format.bAlphaChannel = FALSE;
    format.bFlipped = flipped ? TRUE : FALSE;
    format.bPixelOrder = pixelOrder ? TRUE : FALSE;
    format.bAlignQuadWord = FALSE;
    return format;
}

COutputImage::COutputImage(CZtrBlock& block, int ID) : m_block(block), m_ID(ID) {
    void* datatype = block.LockOutput(ID);
    m_locked = true;
    m_image = IplOf(static_cast<IDTImage*>(static_cast<IZontaraDatatype*>(datatype)));
}

COutputImage::~COutputImage() {
    if (m_locked) {
        m_block.UnlockOutput(m_ID);
    }
}

void CopyFrameRows(const std::uint8_t* frame, std::size_t rowBytes, int height, IplImage* image) {
    if (image == nullptr || image->imageData == nullptr) {
        return;
    }
    const int rows = std::min(height, image->height);
    const std::size_t bytes = std::min(rowBytes, static_cast<std::size_t>(image->widthStep));
    const bool upright = image->origin == IPL_ORIGIN_BL;
    for (int y = 0; y < rows; ++y) {
        const int to = upright ? image->height - 1 - y : y;
        std::memcpy(image->imageData + static_cast<std::ptrdiff_t>(to) * image->widthStep,
                    frame + static_cast<std::size_t>(y) * rowBytes, bytes);
    }
}

void CopyPlanarFrame(const std::uint8_t* frame, int width, int height, int factor,
                     IplImage* image) {
    if (image == nullptr || image->imageData == nullptr || image->nChannels != 3 ||
        image->dataOrder != IPL_DATA_ORDER_PLANE || factor <= 0) {
        return;
    }
    const int w = std::min(width, image->width);
    const int h = std::min(height, image->height);
    const std::size_t plane =
        static_cast<std::size_t>(image->widthStep) * static_cast<std::size_t>(image->height);
    const std::size_t luma = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const int chromaWidth = width / factor;
    const std::size_t chroma = luma / static_cast<std::size_t>(factor * factor);
    auto* out = reinterpret_cast<std::uint8_t*>(image->imageData);
    for (int y = 0; y < h; ++y) {
        std::memcpy(out + static_cast<std::size_t>(y) * static_cast<std::size_t>(image->widthStep),
                    frame + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(w));
    }
    for (int p = 1; p <= 2; ++p) {
        const std::uint8_t* source = frame + luma + static_cast<std::size_t>(p - 1) * chroma;
        std::uint8_t* target = out + static_cast<std::size_t>(p) * plane;
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* row = source + static_cast<std::size_t>(y / factor) *
                                                   static_cast<std::size_t>(chromaWidth);
            std::uint8_t* to =
                target + static_cast<std::size_t>(y) * static_cast<std::size_t>(image->widthStep);
            for (int x = 0; x < w; ++x) {
                to[x] = row[x / factor];
            }
        }
    }
}

}  // namespace ztr::video
