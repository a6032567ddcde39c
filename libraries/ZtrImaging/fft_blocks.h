// The frequency-domain family: the two transforms, the packed product and the two unpackings.
#pragma once

#include "fft_packed_multiply.h"
#include "fft_transforms.h"
#include "fft_unpack.h"
