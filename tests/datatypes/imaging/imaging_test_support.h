// Helpers of the image datatype tests: image objects made through COM and their init data.
#pragma once

#include <string>
#include <vector>

#include "datatype_test_support.h"
#include "platform/ipl.h"
#include "zontara/datatypes/imaging.h"

namespace imagingtest {

using namespace dttest;

// CoCreateInstance of the image class for interface I (riid); fails the test when it cannot.
template <class I>
Ptr<I> Create(REFIID riid);

// The record most tests start from: 320 x 240, 3 channels of 8 bits, BGR, interleaved, rows
// aligned to 4 bytes, top-left origin.
ZTR_IMAGE_INIT_DATA BgrRecord(int width = 320, int height = 240);
Bytes InitBytes(const ZTR_IMAGE_INIT_DATA& record);

// A new image object initialised with the record; fails the test when Init does.
Ptr<IDTImage> MakeImage(const ZTR_IMAGE_INIT_DATA& record);
IplImage* IplOf(IDTImage* image);

}  // namespace imagingtest
