// The pins of the block library tests: init data of the image and matrix datatypes, typed views of
// the objects the host hands out, inputs fed with them and outputs read back, and pixel access
// through the image's line stride.
#pragma once

#include <cstdint>
#include <vector>

#include "generic_host.h"
#include "platform/ipl.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/datatypes/math.h"

namespace pintest {

using gentest::Bytes;

struct ImageFormat {
    int width;
    int height;
    int depth = IPL_DEPTH_8U;
    int channels = 1;
    bool flipped = false;
    bool pixelOrder = true;
};

// Grey for one channel, blue-green-red otherwise.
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
// Output ID's IplImage (NULL before it was made).
IplImage* OutputImage(gentest::GenericScheduler& scheduler, int ID = 0);

// Element x of memory line y, as the depth's type.
template <class T>
T& At(IplImage* image, int x, int y) {
    return reinterpret_cast<T*>(image->imageData + y * image->widthStep)[x];
}
// Every element (all channels) of an 8-bit image set to the value.
void Fill8(IplImage* image, std::uint8_t value);

// A valid matrix input of integer elements, row after row.
IDTMatrix* FeedIntMatrix(gentest::GenericScheduler& scheduler, int ID, int rows, int columns,
                         const std::vector<int>& elements);
// The first `count` elements of a real matrix (none when it has no elements).
std::vector<double> RealElements(IZontaraDatatype* matrix, int count);

}  // namespace pintest
