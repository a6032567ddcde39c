// The pins of the add-ons tests: init data of the datatypes the blocks take, typed views of the
// objects the host hands out, and pixel access through the image's line stride.
#pragma once

#include <cstdint>
#include <vector>

#include "generic_host.h"
#include "platform/ipl.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/datatypes/math.h"

namespace addonstest {

using gentest::Bytes;

struct ImageFormat {
    int width;
    int height;
    int depth = IPL_DEPTH_8U;
    int channels = 1;
    bool flipped = false;
};

Bytes ImageInit(const ImageFormat& format);
Bytes MatrixInit(bool real, int rows, int columns);

// The object's typed interface, borrowed (the host keeps the object).
template <class I>
I* As(IZontaraDatatype* object, REFIID iid) {
    I* typed = nullptr;
    if (object == nullptr || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&typed))))
        return nullptr;
    typed->Release();
    return typed;
}

IplImage* Ipl(IZontaraDatatype* image);
// Input ID becomes a new image of the format (zero-filled); its IplImage.
IplImage* FeedImage(gentest::GenericScheduler& scheduler, int ID, const ImageFormat& format);
IplImage* OutputImage(gentest::GenericScheduler& scheduler, int ID = 0);

// Element x of memory line y.
inline std::uint8_t& At(IplImage* image, int x, int y) {
    return reinterpret_cast<std::uint8_t*>(image->imageData + y * image->widthStep)[x];
}
void Fill(IplImage* image, std::uint8_t value);
// How many elements of the image (all channels) are not zero.
int Lit(IplImage* image);

// A valid matrix input, elements row after row.
IDTMatrix* FeedIntMatrix(gentest::GenericScheduler& scheduler, int ID, int rows, int columns,
                         const std::vector<int>& elements);
IDTMatrix* FeedRealMatrix(gentest::GenericScheduler& scheduler, int ID, int rows, int columns,
                          const std::vector<double>& elements);
// A valid scalar input.
IDTScalar* FeedInt(gentest::GenericScheduler& scheduler, int ID, int value);
IDTScalar* FeedReal(gentest::GenericScheduler& scheduler, int ID, double value);

std::vector<double> RealElements(IZontaraDatatype* matrix, int count);
bool Valid(IZontaraDatatype* object);
int IntValue(IZontaraDatatype* scalar);
double DoubleParam(gentest::GenericHost& host, int ID);

}  // namespace addonstest
