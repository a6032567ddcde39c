// The pins of the imaging-extras tests: those of every block library test (block_pins.h), and
// the record, scalar and sound init data, pixels and integer elements the extras' tests read.
#pragma once

#include <cstdint>
#include <vector>

#include "block_pins.h"
#include "zontara/datatypes/sound.h"

namespace extrastest {

using gentest::Bytes;
using pintest::As;
using pintest::At;
using pintest::FeedImage;
using pintest::FeedIntMatrix;
using pintest::Fill8;
using pintest::ImageFormat;
using pintest::ImageInit;
using pintest::Ipl;
using pintest::MatrixInit;
using pintest::OutputImage;
using pintest::RealElements;

ZTR_IMAGE_INIT_DATA ImageRecord(const Bytes& init);
Bytes ScalarInit(bool real);
Bytes SoundInit(DWORD channels, DWORD samples, DWORD rate = 44100);

// Every element of the image (all channels, memory order), one line after the other.
std::vector<int> Pixels8(IplImage* image);

std::vector<int> IntElements(IZontaraDatatype* matrix, int count);

}  // namespace extrastest
