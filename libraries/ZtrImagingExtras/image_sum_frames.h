// What the four image sum blocks share: the single-channel format check of Init, and the frame
// before the current one with the difference image of the two, for the blocks that sum the
// frame-to-frame differences.
#pragma once

#include <memory>

#include "extras_block.h"
#include "media/ipl_blocks/image_accumulators.h"
#include "media/ipl_blocks/ipl_block.h"

namespace ztr::extras {

// Input 0's format into *format, or the block's error text: `initDataMessage` without init data,
// `channelMessage` for other than one channel. Output 0 takes the format on success.
bool AcceptSingleChannelInput(CZtrBlock* block, ZTR_IMAGE_INIT_DATA* format,
                              const char* initDataMessage, const char* channelMessage);

// A ring of `size` images of the format.
std::unique_ptr<CImageRing> MakeRing(int size, const ZTR_IMAGE_INIT_DATA& format);

// The previous frame and the difference (input - previous) the differences blocks push; the first
// frame of a run only becomes the previous one.
class CFrameDifferences {
public:
    explicit CFrameDifferences(const ZTR_IMAGE_INIT_DATA& format);
    ~CFrameDifferences();
    CFrameDifferences(const CFrameDifferences&) = delete;
    CFrameDifferences& operator=(const CFrameDifferences&) = delete;

    bool Made() const { return m_previous != nullptr && m_difference != nullptr; }
    // The difference of the frame with the previous one; NULL on the first frame of the run.
    IplImage* Next(IplImage* frame);
    // Called after the difference was used: the frame becomes the previous one.
    void Keep(IplImage* frame);

private:
    IplImage* m_previous = nullptr;
    IplImage* m_difference = nullptr;
    bool m_first = true;
};

}  // namespace ztr::extras
