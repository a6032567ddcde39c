#include "fx_block.h"

namespace ztr::fx {

bool ReadImageFormat(CZtrBlock* block, int ID, ZTR_IMAGE_INIT_DATA* format) {
    const void* data = block->GetInputInitData(ID);
    if (data == nullptr) {
        return false;
    }
    *format = ZtrImageInitDataFromBytes(data);
    return true;
}

void DeclareImageOutput(CZtrBlock* block, int ID, const ZTR_IMAGE_INIT_DATA& format) {
    BYTE bytes[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(format, bytes);
    block->SetOutputInitData(ID, bytes);
}

IplImage* IplOf(IDTImage* image) {
    void* ipl = nullptr;
    if (image == nullptr || FAILED(image->GetIplImage(&ipl))) {
        return nullptr;
    }
    return static_cast<IplImage*>(ipl);
}

}  // namespace ztr::fx
