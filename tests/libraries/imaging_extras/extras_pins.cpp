#include "extras_pins.h"

#include <gtest/gtest.h>

namespace extrastest {

ZTR_IMAGE_INIT_DATA ImageRecord(const Bytes& init) {
    EXPECT_EQ(init.size(), ZTR_IMAGE_INIT_DATA_SIZE);
    return ZtrImageInitDataFromBytes(init.data());
}

Bytes ScalarInit(bool real) {
    return gentest::ScalarInitData(real);
}

Bytes SoundInit(DWORD channels, DWORD samples, DWORD rate) {
    Bytes bytes;
    dttest::AppendU32(bytes, channels);
    dttest::AppendU32(bytes, samples);
    dttest::AppendU32(bytes, rate);
    return bytes;
}

std::vector<int> Pixels8(IplImage* image) {
    std::vector<int> pixels;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width * image->nChannels; ++x)
            pixels.push_back(At<std::uint8_t>(image, x, y));
    return pixels;
}

std::vector<int> IntElements(IZontaraDatatype* matrix, int count) {
    int* elements = nullptr;
    As<IDTMatrix>(matrix, IID_IDTMatrix)->GetIntMatrix(&elements);
    return elements == nullptr ? std::vector<int>{} : std::vector<int>(elements, elements + count);
}

}  // namespace extrastest
