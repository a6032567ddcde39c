// Making the images a block keeps for itself.
#pragma once

#include "media/ipl.h"

// A new pixel-interleaved image with allocated data, double-word aligned, without region or mask:
// colour model and channel sequence "GRAY"/"GRAY" for 1 channel, "RGB"/"BGR" for 3, "RGB"/"BGRA"
// for 4, empty for other counts. The pixels are not cleared. NULL (the error reported) when the
// header or the data cannot be made.
IplImage* CreateIplImage(int width, int height, int depth, int channels, int origin);
