#include "media/image_view/image_objects.h"

#include "platform/com.h"

namespace ztr::imageview {

IDTImage* NewImageObject() {
    IDTImage* image = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DTImage, nullptr, CLSCTX_INPROC_SERVER, IID_IDTImage,
                                reinterpret_cast<void**>(&image)))) {
        return nullptr;
    }
    return image;
}

bool InitImage(IDTImage* image, const ZTR_IMAGE_INIT_DATA& format, IplImage** ipl) {
    BYTE bytes[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(format, bytes);
    *ipl = nullptr;
    if (FAILED(image->Init(bytes)))
        return false;
    *ipl = IplOf(image);
    return *ipl != nullptr;
}

void ReleaseImage(IDTImage*& image, IplImage*& ipl) {
    if (image != nullptr) {
        image->Done();
        image->Release();
    }
    image = nullptr;
    ipl = nullptr;
}

const char* MakeBuffer(const ZTR_IMAGE_INIT_DATA& format, IDTImage** image, IplImage** ipl,
                       const char* notCreated, const char* notInitialized) {
    *image = NewImageObject();
    if (*image == nullptr)
        return notCreated;
    if (!InitImage(*image, format, ipl))
        return notInitialized;
    return nullptr;
}

}  // namespace ztr::imageview
