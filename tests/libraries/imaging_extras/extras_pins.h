// The pins of the imaging-extras tests: init data of the four datatypes the blocks take, typed
// views of the objects the host hands out, and pixel access through the image's line stride.
#pragma once

#include <cstdint>
#include <vector>

#include "generic_host.h"
#include "platform/ipl.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/sound.h"

namespace extrastest {

using gentest::Bytes;

struct ImageFormat {
    int width;
    int height;
    int depth = IPL_DEPTH_8U;
    int channels = 1;
    bool flipped = false;
    bool pixelOrder = true;
};

Bytes ImageInit(const ImageFormat& format);
ZTR_IMAGE_INIT_DATA ImageRecord(const Bytes& init);
Bytes MatrixInit(bool real, int rows, int columns);
Bytes ScalarInit(bool real);
Bytes SoundInit(DWORD channels, DWORD samples, DWORD rate = 44100);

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
// Input ID becomes a new image of the format; its IplImage.
IplImage* FeedImage(gentest::GenericScheduler& scheduler, int ID, const ImageFormat& format);
// Output ID's IplImage (NULL before it was made).
IplImage* OutputImage(gentest::GenericScheduler& scheduler, int ID = 0);

// Element x of memory line y, as the depth's type.
template <class T>
T& At(IplImage* image, int x, int y) {
    return reinterpret_cast<T*>(image->imageData + y * image->widthStep)[x];
}
// Every element of the image (all channels, memory order), one line after the other.
std::vector<int> Pixels8(IplImage* image);
void Fill8(IplImage* image, std::uint8_t value);

// A matrix input of integer elements, rows after rows.
IDTMatrix* FeedIntMatrix(gentest::GenericScheduler& scheduler, int ID, int rows, int columns,
                         const std::vector<int>& elements);
std::vector<int> IntElements(IZontaraDatatype* matrix, int count);
std::vector<double> RealElements(IZontaraDatatype* matrix, int count);

}  // namespace extrastest
