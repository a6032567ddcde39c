#include "block_pins.h"

#include <gtest/gtest.h>

namespace pintest {

Bytes ImageInit(const ImageFormat& format) {
    const ZTR_IMAGE_INIT_DATA record{format.width,
                                     format.height,
                                     format.depth,
                                     format.channels,
                                     format.channels == 1 ? ZTR_IMAGE_GRAY : ZTR_IMAGE_BGR,
                                     0,
                                     format.flipped ? 1 : 0,
                                     format.pixelOrder ? 1 : 0,
                                     0};
    Bytes bytes(ZTR_IMAGE_INIT_DATA_SIZE);
    ZtrImageInitDataToBytes(record, bytes.data());
    return bytes;
}

Bytes MatrixInit(bool real, int rows, int columns) {
    Bytes bytes;
    dttest::AppendU32(bytes, real ? 1 : 0);
    dttest::AppendU32(bytes, static_cast<DWORD>(rows));
    dttest::AppendU32(bytes, static_cast<DWORD>(columns));
    return bytes;
}

IplImage* Ipl(IZontaraDatatype* image) {
    auto* typed = As<IDTImage>(image, IID_IDTImage);
    void* ipl = nullptr;
    if (typed == nullptr || FAILED(typed->GetIplImage(&ipl)))
        return nullptr;
    return static_cast<IplImage*>(ipl);
}

IplImage* FeedImage(gentest::GenericScheduler& scheduler, int ID, const ImageFormat& format) {
    return Ipl(scheduler.SetInput(ID, CLSID_DTImage, ImageInit(format)));
}

IplImage* OutputImage(gentest::GenericScheduler& scheduler, int ID) {
    return Ipl(scheduler.Output(ID));
}

void Fill8(IplImage* image, std::uint8_t value) {
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width * image->nChannels; ++x)
            At<std::uint8_t>(image, x, y) = value;
}

IDTMatrix* FeedIntMatrix(gentest::GenericScheduler& scheduler, int ID, int rows, int columns,
                         const std::vector<int>& elements) {
    auto* matrix = As<IDTMatrix>(
        scheduler.SetInput(ID, CLSID_DTMatrix, MatrixInit(false, rows, columns)), IID_IDTMatrix);
    std::vector<int> copy = elements;
    EXPECT_EQ(matrix->SetIntMatrix(copy.data()), S_OK);
    matrix->SetValidFlag(TRUE);
    return matrix;
}

std::vector<double> RealElements(IZontaraDatatype* matrix, int count) {
    double* elements = nullptr;
    As<IDTMatrix>(matrix, IID_IDTMatrix)->GetDoubleMatrix(&elements);
    return elements == nullptr ? std::vector<double>{}
                               : std::vector<double>(elements, elements + count);
}

}  // namespace pintest
