#include "arith_datatype.h"

#include <cstring>

namespace ztr::extras {

ArithDatatype ArithDatatypeOf(REFCLSID clsid) {
    if (IsEqualGUID(clsid, CLSID_DTScalar)) {
        return ArithDatatype::Scalar;
    }
    if (IsEqualGUID(clsid, CLSID_DTMatrix)) {
        return ArithDatatype::Matrix;
    }
    if (IsEqualGUID(clsid, CLSID_DTSoundBuffer)) {
        return ArithDatatype::SoundBuffer;
    }
    if (IsEqualGUID(clsid, CLSID_DTImage)) {
        return ArithDatatype::Image;
    }
    return ArithDatatype::None;
}

ArithFormat ReadArithFormat(ArithDatatype type, const void* data) {
    ArithFormat format;
    if (data == nullptr) {
        return format;
    }
    switch (type) {
        case ArithDatatype::Scalar:
            std::memcpy(&format.scalar, data, sizeof format.scalar);
            break;
        case ArithDatatype::Matrix:
            std::memcpy(&format.matrix, data, sizeof format.matrix);
            break;
        case ArithDatatype::SoundBuffer:
            std::memcpy(&format.sound, data, sizeof format.sound);
            break;
        case ArithDatatype::Image:
            format.image = ZtrImageInitDataFromBytes(data);
            break;
        case ArithDatatype::None:
            break;
    }
    return format;
}

void* TypedDatatype(void* datatype, REFIID iid) {
    if (datatype == nullptr) {
        return nullptr;
    }
    void* typed = nullptr;
    auto* object = static_cast<IZontaraDatatype*>(datatype);
    if (FAILED(object->QueryInterface(iid, &typed)) || typed == nullptr) {
        return nullptr;
    }
    static_cast<IUnknown*>(typed)->Release();
    return typed;
}

}  // namespace ztr::extras
