#include "image_sum_frames.h"

#include "media/ipl_image_utilities.h"

namespace ztr::extras {

bool AcceptSingleChannelInput(CZtrBlock* block, ZTR_IMAGE_INIT_DATA* format,
                              const char* initDataMessage, const char* channelMessage) {
    if (!ReadImageFormat(block, 0, format)) {
        block->PrintError("%s", initDataMessage);
        return false;
    }
    if (format->iNumberOfChannels != 1) {
        block->PrintError("%s", channelMessage);
        return false;
    }
    DeclareImageOutput(block, 0, *format);
    return true;
}

std::unique_ptr<CImageRing> MakeRing(int size, const ZTR_IMAGE_INIT_DATA& format) {
    return std::make_unique<CImageRing>(size, format.iWidth, format.iHeight, format.iDepth, 1,
                                        format.bFlipped != 0);
}

namespace {

IplImage* MakeFrame(const ZTR_IMAGE_INIT_DATA& format) {
    IplImage* image = CreateIplImage(format.iWidth, format.iHeight, format.iDepth, 1,
                                     format.bFlipped != 0 ? IPL_ORIGIN_BL : IPL_ORIGIN_TL);
    if (image != nullptr) {
        iplSet(image, 0);
    }
    return image;
}

}  // namespace

CFrameDifferences::CFrameDifferences(const ZTR_IMAGE_INIT_DATA& format)
    : m_previous(MakeFrame(format)), m_difference(MakeFrame(format)) {}

CFrameDifferences::~CFrameDifferences() {
    if (m_previous != nullptr) {
        iplDeallocate(m_previous, IPL_IMAGE_ALL);
    }
    if (m_difference != nullptr) {
        iplDeallocate(m_difference, IPL_IMAGE_ALL);
    }
}

IplImage* CFrameDifferences::Next(IplImage* frame) {
    if (m_first) {
        m_first = false;
        return nullptr;
    }
    iplSubtract(frame, m_previous, m_difference);
    return m_difference;
}

void CFrameDifferences::Keep(IplImage* frame) {
    iplCopy(frame, m_previous);
}

}  // namespace ztr::extras
