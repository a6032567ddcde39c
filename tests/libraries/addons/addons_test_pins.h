// The pins of the add-ons tests: those of every block library test (block_pins.h), and the
// scalar and real matrix inputs, 8-bit pixels and values the add-on blocks' tests read.
#pragma once

#include <cstdint>
#include <vector>

#include "block_pins.h"

namespace addonstest {

using gentest::Bytes;
using pintest::As;
using pintest::FeedImage;
using pintest::FeedIntMatrix;
using pintest::ImageFormat;
using pintest::ImageInit;
using pintest::Ipl;
using pintest::MatrixInit;
using pintest::OutputImage;
using pintest::RealElements;

// Element x of memory line y.
inline std::uint8_t& At(IplImage* image, int x, int y) {
    return pintest::At<std::uint8_t>(image, x, y);
}
inline void Fill(IplImage* image, std::uint8_t value) {
    pintest::Fill8(image, value);
}
// How many elements of the image (all channels) are not zero.
int Lit(IplImage* image);

// A valid matrix input of real elements, row after row.
IDTMatrix* FeedRealMatrix(gentest::GenericScheduler& scheduler, int ID, int rows, int columns,
                          const std::vector<double>& elements);
// A valid scalar input.
IDTScalar* FeedInt(gentest::GenericScheduler& scheduler, int ID, int value);
IDTScalar* FeedReal(gentest::GenericScheduler& scheduler, int ID, double value);

bool Valid(IZontaraDatatype* object);
int IntValue(IZontaraDatatype* scalar);
double DoubleParam(gentest::GenericHost& host, int ID);

}  // namespace addonstest
