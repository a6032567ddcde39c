// What the library's blocks share about their image outputs (declared through
// zontara/datatypes/image_pins.h): the init data they declare, the output image locked for a
// pass, and the copies of a top-down frame of the capture layer into an image of either origin.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ipl.h"
#include "zontara/datatypes/image_pins.h"
#include "zontara/sdk/block.h"

namespace ztr::video {

// Depth 8, no alpha, rows aligned to 4 bytes.
ZTR_IMAGE_INIT_DATA ImageFormat(int width, int height, int channels, ZTR_IMAGE_COLOR_MODEL model,
                                bool flipped, bool pixelOrder = true);

// Output ID locked for the life of the object; Image() is NULL when the lock gave no image.
class COutputImage {
public:
    COutputImage(CZtrBlock& block, int ID);
    ~COutputImage();
    COutputImage(const COutputImage&) = delete;
    COutputImage& operator=(const COutputImage&) = delete;
    IplImage* Image() const { return m_image; }

private:
    CZtrBlock& m_block;
    int m_ID;
    bool m_locked = false;
    IplImage* m_image = nullptr;
};

// Copies `height` rows of `rowBytes` from a top-down frame into an interleaved image: upright for
// an image of bottom-left origin (the last row of the frame is the image's first), as they stand
// otherwise. Copies no more than the image holds.
void CopyFrameRows(const std::uint8_t* frame, std::size_t rowBytes, int height, IplImage* image);

// Copies a planar Y, U, V frame (chroma subsampled by `factor` both ways) into a planar
// three-channel image of the frame's size, each chroma sample repeated over factor × factor
// pixels.
void CopyPlanarFrame(const std::uint8_t* frame, int width, int height, int factor, IplImage* image);

}  // namespace ztr::video
