// The image pins as block declarations name them, the image formats blocks read from their inputs
// and declare for their outputs, and the picture an image object holds. Header-only
// (zontara/datatypes/pins.h says why).
#pragma once

#include <type_traits>

#include "platform/ipl.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/datatypes/pins.h"
#include "zontara/sdk/sdk_startup.h"

constexpr ZtrInputDecl ImageInput(const char* name, DWORD flags = kRequiredInput) {
    return {name, CLSID_DTImage, IID_IDTImage, flags};
}
// A new image, whose format the block declares in Init.
constexpr ZtrOutputDecl ImageOutput(const char* name) {
    return {name, CLSID_DTImage, IID_IDTImage};
}
// Input `input`'s own image, changed where it stands and handed on.
constexpr ZtrOutputDecl ImageInPlaceOutput(const char* name, int input = 0) {
    return InPlaceOutput(name, IID_IDTImage, input);
}

// The image format the producer of input ID gives it; false, and *format unchanged, without one.
// The host keeps an image format as its byte form, never as the record itself.
template <class Pins>
bool ReadImageFormat(Pins* block, int ID, ZTR_IMAGE_INIT_DATA* format) {
    const void* data = InputInitData<void>(block, ID);
    if (data == nullptr) {
        return false;
    }
    *format = ZtrImageInitDataFromBytes(data);
    return true;
}

// Declares output ID's image format, handed to the host as its byte form. The answer is the host's:
// for CZtrBlock, whether it took the format (the thread's error code, since that generation's call
// returns nothing); for the older generation's scheduler client, its HRESULT.
template <class Pins>
auto DeclareImageOutput(Pins* block, int ID, const ZTR_IMAGE_INIT_DATA& format) {
    BYTE bytes[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(format, bytes);
    if constexpr (std::is_void_v<decltype(block->SetOutputInitData(ID, bytes))>) {
        block->SetOutputInitData(ID, bytes);
        return ZtrGetErrorCode() >= 0;
    } else {
        return block->SetOutputInitData(ID, bytes);
    }
}

// The IplImage of an image object; NULL for NULL or an object without one.
inline IplImage* IplOf(IDTImage* image) {
    void* ipl = nullptr;
    if (image == nullptr || FAILED(image->GetIplImage(&ipl))) {
        return nullptr;
    }
    return static_cast<IplImage*>(ipl);
}
