#include "image_pass.h"

namespace ztr::imaging {

HRESULT CImageOutputRecord::Declare(CZtrOldSchedulerClient& pins, int ID) {
    ZtrImageInitDataToBytes(format, bytes);
    return pins.SetOutputInitData(ID, bytes);
}

bool HasFormat(const IplImage& image, const ZTR_IMAGE_INIT_DATA& format) {
    const int order = format.bPixelOrder != 0 ? IPL_DATA_ORDER_PIXEL : IPL_DATA_ORDER_PLANE;
    return image.width == format.iWidth && image.height == format.iHeight &&
           image.depth == format.iDepth && image.nChannels == format.iNumberOfChannels &&
           image.dataOrder == order;
}

unsigned CFormatWatch::BitOf(Pin pin, int ID) {
    const unsigned index = static_cast<unsigned>(ID) % 16u + (pin == Pin::Output ? 16u : 0u);
    return 1u << index;
}

bool CFormatWatch::Accept(CZtrOldManagerClient& manager, Pin pin, int ID, const IplImage& image,
                          const ZTR_IMAGE_INIT_DATA& expected) {
    const unsigned bit = BitOf(pin, ID);
    if (HasFormat(image, expected)) {
        m_reported &= ~bit;
        return true;
    }
    if ((m_reported & bit) == 0) {
        m_reported |= bit;
        manager.Printf(ZTRM_ERROR_LEVEL,
                       "%s %d: the image changed to %dx%d, depth %d, %d channels while running; "
                       "the block was initialised for %dx%d, depth %d, %d channels. Images of "
                       "the new format are not processed.\n",
                       pin == Pin::Input ? "Input" : "Output", ID, image.width, image.height,
                       image.depth, image.nChannels, expected.iWidth, expected.iHeight,
                       expected.iDepth, expected.iNumberOfChannels);
    }
    return false;
}

CImagePass::~CImagePass() {
    for (int ID : m_lockedInputs)
        m_scheduler.UnlockInput(ID);
    for (int ID : m_lockedOutputs)
        m_scheduler.UnlockOutput(ID);
}

IplImage* CImagePass::Take(void* datatype, CFormatWatch::Pin pin, int ID,
                           const ZTR_IMAGE_INIT_DATA* expected) {
    void* ipl = nullptr;
    auto* image = static_cast<IDTImage*>(static_cast<IZontaraDatatype*>(datatype));
    if (image == nullptr || FAILED(image->GetIplImage(&ipl)) || ipl == nullptr) {
        m_lockFailed = true;
        return nullptr;
    }
    auto* iplImage = static_cast<IplImage*>(ipl);
    if (expected != nullptr && !m_watch.Accept(m_manager, pin, ID, *iplImage, *expected))
        return nullptr;
    return iplImage;
}

IplImage* CImagePass::Input(int ID, const ZTR_IMAGE_INIT_DATA* expected) {
    void* datatype = nullptr;
    if (FAILED(m_scheduler.LockInput(ID, &datatype))) {
        m_lockFailed = true;
        return nullptr;
    }
    m_lockedInputs.push_back(ID);
    return Take(datatype, CFormatWatch::Pin::Input, ID, expected);
}

IplImage* CImagePass::Output(int ID, const ZTR_IMAGE_INIT_DATA* expected) {
    void* datatype = nullptr;
    if (FAILED(m_scheduler.LockOutput(ID, &datatype))) {
        m_lockFailed = true;
        return nullptr;
    }
    m_lockedOutputs.push_back(ID);
    return Take(datatype, CFormatWatch::Pin::Output, ID, expected);
}

}  // namespace ztr::imaging
