// Transposing an image: the pixel at column x, memory row y moves to column y, memory row x.
#pragma once

#include "media/ipl.h"

// The source region, transposed, into the destination region's top-left: the destination region
// must be at least as wide as the source region is high and at least as high as it is wide, with
// the same depth and channel count (IPL_BadDepth, IPL_BadNumChannels, IPL_StsBadArg otherwise).
// Any depth, 1-bit included; interleaved or planar; the destination's mask is honoured.
void iplTranspose(IplImage* src, IplImage* dst);
