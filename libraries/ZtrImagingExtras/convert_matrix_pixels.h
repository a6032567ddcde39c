// Pixels of a one-channel image moved to and from matrix elements, row after row: element
// (y, x) at index y x width + x is pixel x of memory line y. Lines are found through the image's
// line stride, so padded rows are honoured; 1-bit lines pack their pixels most significant bit
// first, as every 1-bit image of the system does.
#pragma once

#include "platform/ipl.h"

namespace ztr::extras {

// Whether the depth is one the conversions handle.
bool MatrixConvertibleDepth(int depth);

// Integer elements into the image: the low 8 or 16 bits for the narrow depths, the value for 32
// bits, 1 for every non-zero element of a 1-bit image.
void StoreIntElements(const int* elements, IplImage& image);
// Real elements into a float image.
void StoreRealElements(const double* elements, IplImage& image);

// The image's pixels as integer elements (zero- or sign-extended by the depth; 0 or 1 for 1-bit).
void LoadIntElements(const IplImage& image, int* elements);
// A float image's pixels as real elements.
void LoadRealElements(const IplImage& image, double* elements);

}  // namespace ztr::extras
