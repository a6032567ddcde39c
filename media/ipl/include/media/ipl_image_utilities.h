// Making the images a block keeps for itself.
#pragma once

#include "media/ipl.h"

// A new pixel-interleaved image with allocated data, double-word aligned, without region or mask:
// colour model and channel sequence "GRAY"/"GRAY" for 1 channel, "RGB"/"BGR" for 3, "RGB"/"BGRA"
// for 4, empty for other counts. The pixels are not cleared. NULL (the error reported) when the
// header or the data cannot be made.
IplImage* CreateIplImage(int width, int height, int depth, int channels, int origin);

// An image in the row order of another origin. Operations on images walk memory rows, so an image
// kept the other way up than the one it is combined with (a picture file's top-down rows against a
// camera's bottom-up frames) is first turned over into that one's row order. The copy is kept from
// call to call and made again only when the shape changes.
class CRowOrderCopy {
public:
    CRowOrderCopy() = default;
    CRowOrderCopy(const CRowOrderCopy&) = delete;
    CRowOrderCopy& operator=(const CRowOrderCopy&) = delete;
    ~CRowOrderCopy() { Free(); }

    // Makes the copy ahead for images of this shape kept in `fromOrigin` and wanted in `toOrigin`
    // (none when the two are the same). False when it cannot be made.
    bool Prepare(int width, int height, int depth, int channels, int fromOrigin, int toOrigin);
    // The image itself when it has `origin`, else its copy turned over into that origin, with the
    // image's channel sequence; NULL when the copy cannot be made.
    IplImage* InOrigin(IplImage* image, int origin);
    void Free();

private:
    IplImage* m_copy = nullptr;
};
