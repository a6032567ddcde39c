// The test driver: a driver with no hardware that plays its outputs back into its inputs, one
// half-buffer later, in the integer sample type its driver-list key names (each type bit for bit).
// Its key's DWORD values: "inputs", "outputs" (2 each), "bufferSize" (256), "sampleType"
// (ASIOSTInt32LSB), "outputSampleType" (the same), and "paced" (1: a thread of its own calls the
// host every buffer period once started; 0: only StepTestDriver does).
#pragma once

#include "asio_driver.h"

namespace ztr::asio {

// One buffer switch of the loaded test driver: the outputs written at the last switch become this
// half's inputs, then the host is called. False when no test driver has buffers.
bool StepTestDriver();

// The writable half-buffer `half` of one channel of the loaded test driver (NULL when there is
// none), so a test can put raw input samples in and read raw output samples out.
void* TestDriverHalf(bool input, int channel, int half);

}  // namespace ztr::asio
