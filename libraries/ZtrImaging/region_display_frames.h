// The pictures of the region display: the display buffer that is drawn in the window, at the
// display size, and, for an input whose colour model cannot be drawn as it is, the conversion
// buffer of the input's size in blue-green-red. A frame is converted (or its red and blue swapped)
// and resampled into them; in zoom mode x1 straight into the display buffer.
//
// Not locked: the window holds its lock around every call, since frames come from the scheduler
// thread and drawing and resizing from the GUI thread.
#pragma once

#include "media/image_view/bgr_conversion.h"
#include "media/ipl_blocks/channel_regions.h"
#include "platform/ipl.h"
#include "platform/types.h"
#include "zontara/datatypes/imaging.h"

namespace ztr::imaging {

class RegionDisplayFrames {
public:
    RegionDisplayFrames() = default;
    ~RegionDisplayFrames();
    RegionDisplayFrames(const RegionDisplayFrames&) = delete;
    RegionDisplayFrames& operator=(const RegionDisplayFrames&) = delete;

    // Readies the buffers for frames of the input's format shown at the display size: first the
    // conversion buffer (and the channel regions of a red-blue swap) where the colour model needs
    // one, then the display buffer. On failure *failure is the message to report and what was
    // made stays until Release.
    bool Prepare(const ZTR_IMAGE_INIT_DATA& input, SIZE display, const char** failure);
    // Makes the display buffer `display` big when it is not, and chooses the resampling for it.
    void FitDisplay(SIZE display);
    // Whether the frame has the format Prepare was given (size, depth, channels).
    bool Accepts(const IplImage* frame) const;
    // Brings the frame into the display buffer; zoom mode x1 copies (or converts) it without
    // resampling. The frame must be one that Accepts.
    void Show(IDTImage* frame, bool sourceSize, int interpolation);
    // Draws the display buffer at (0, 0) of the device context; false when it cannot be drawn
    // (no buffer, or a format that has no bitmap form).
    bool Draw(HDC hdc);
    // Gives back both buffers and the channel regions.
    void Release();

private:
    using Resampler = void (*)(IplImage*, IplImage*, int, int, int, int, int);

    void Resample(IplImage* from, int interpolation);

    ZTR_IMAGE_INIT_DATA m_input{};
    // The display buffer's format without its size: the input's, blue-green-red when converted.
    ZTR_IMAGE_INIT_DATA m_displayFormat{};
    SIZE m_display{0, 0};
    IDTImage* m_displayBuffer = nullptr;
    IplImage* m_displayImage = nullptr;
    IDTImage* m_conversionBuffer = nullptr;
    IplImage* m_conversionImage = nullptr;
    imageview::ColourConversion m_conversion = nullptr;
    bool m_swap = false;
    ztr::iplblocks::CChannelRegions<3> m_channels;
    Resampler m_resampler = nullptr;
};

}  // namespace ztr::imaging
