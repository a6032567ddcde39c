// Scaled conversion and the running average, the two whole-image steps the image accumulators
// take from the computer-vision library's C interface, here over IplImage buffers with the
// layer's region, mask and error rules.
#pragma once

#include "media/ipl.h"

// dst = src × scale + shift, converted to the destination's depth with rounding to nearest and
// saturation (every non-zero value is 1 in a 1-bit destination). Depths may differ; the channels
// taken must agree.
void cvConvertScale(IplImage* src, IplImage* dst, double scale = 1.0, double shift = 0.0);

// acc = (1 - alpha) acc + alpha src where `mask` (one channel, 1-bit or 8-bit, NULL: everywhere)
// is not zero. The accumulator is a float image; the source 8-bit unsigned or float.
void cvRunningAvg(IplImage* src, IplImage* acc, double alpha, IplImage* mask = nullptr);
