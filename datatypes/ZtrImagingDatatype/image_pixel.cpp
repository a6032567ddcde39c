#include "image_pixel.h"

#include <cstdint>
#include <cstring>

namespace {

template <class T>
T Load(const char* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

void SetI4(VARIANT* pVal, LONG value) {
    pVal->vt = VT_I4;
    pVal->lVal = value;
}

}  // namespace

HRESULT ReadImagePixel(const IplImage& image, int row, int col, int channel, VARIANT* pVal) {
    const bool planar = image.dataOrder == IPL_DATA_ORDER_PLANE && image.nChannels > 1;
    const std::int64_t plane =
        planar ? static_cast<std::int64_t>(channel) * image.widthStep * image.height : 0;
    const std::int64_t index =
        planar ? col : static_cast<std::int64_t>(col) * image.nChannels + channel;
    const char* line = image.imageData + plane + static_cast<std::int64_t>(row) * image.widthStep;
    VariantInit(pVal);
    switch (image.depth) {
        case IPL_DEPTH_1U: {
            const auto byte = static_cast<unsigned char>(line[index / 8]);
            pVal->vt = VT_BOOL;
            pVal->boolVal = ((byte >> (7 - index % 8)) & 1) ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
        case IPL_DEPTH_8U:
            SetI4(pVal, Load<std::uint8_t>(line + index));
            return S_OK;
        case IPL_DEPTH_8S:
            SetI4(pVal, Load<std::int8_t>(line + index));
            return S_OK;
        case IPL_DEPTH_16U:
            SetI4(pVal, Load<std::uint16_t>(line + index * 2));
            return S_OK;
        case IPL_DEPTH_16S:
            SetI4(pVal, Load<std::int16_t>(line + index * 2));
            return S_OK;
        case IPL_DEPTH_32S:
            SetI4(pVal, Load<std::int32_t>(line + index * 4));
            return S_OK;
        case IPL_DEPTH_32F:
            pVal->vt = VT_R8;
            pVal->dblVal = Load<float>(line + index * 4);
            return S_OK;
        default:
            return E_FAIL;
    }
}
