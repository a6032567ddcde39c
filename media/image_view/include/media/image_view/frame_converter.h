// FrameConverter: the pictures behind an image display. The display buffer holds what the window
// draws: 8-bit (1-bit for a bitonal input), blue-green-red or grey, at the display size. An input
// of another depth first goes through the format buffer (32-bit float scaled from [0, 1], every
// other depth converted value by value); an input of another colour model through the colour
// buffer (red and blue swapped for RGB, converted to RGB for HSV, HLS, XYZ, YUV, YCrCb and LUV,
// copied as it is for YCC and undefined ones). Each frame then costs at most one depth conversion,
// one colour conversion and one scaling; at the source size (zoom x1 outside full screen, or a
// nearest-neighbour display of the frame's size) it needs no scaling.
//
// A blue-green-red display buffer is also kept as the opaque 32-bit picture a painter draws as it
// is, converted once per frame (straight from the frame when it needs no other step), so that
// paints copy pixels and nothing more.
//
// Not locked: FrameBuffer holds it under a lock, since frames come from the block's thread and
// drawing and resizing from the GUI thread. Image calls report through the calling thread's image
// library status (a CIplErrorCheck of the caller turns it into a message).
#pragma once

#include <QtGui/QImage>

#include "media/image_view/bgr_conversion.h"
#include "media/image_view/display_geometry.h"
#include "media/ipl_blocks/channel_regions.h"
#include "platform/ipl.h"
#include "platform/types.h"
#include "zontara/datatypes/imaging.h"

namespace ztr::imageview {

class FrameConverter {
public:
    FrameConverter() = default;
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    // Makes the buffers for frames of the input's format shown at the display size: the format
    // buffer, the colour buffer (and the channel regions of a swap) where needed, then the display
    // buffer. NULL when ready, otherwise the message to report ("Failed to create the display
    // buffer\n", ...); what was made stays until Release.
    const char* Prepare(const ZTR_IMAGE_INIT_DATA& input, SIZE display);
    // Makes the display buffer `display` big when it is not, and chooses the scaling for it.
    void FitDisplay(SIZE display);
    // Brings the frame into the display buffer. `sourceSize`: the window shows the frame at its
    // own size (zoom x1 outside full screen), so no scaling is needed when the buffer has that
    // size. interpolation: IPL_INTER_NN, IPL_INTER_LINEAR or IPL_INTER_CUBIC. A frame not of the
    // prepared format (size, depth, channels) is not shown: false.
    bool Show(IDTImage* frame, bool sourceSize, int interpolation);
    // Draws the display buffer at (0, 0) of the device context (a QPainter*); false when it
    // cannot be drawn (no buffer, or a format without a bitmap form).
    bool Draw(HDC hdc);
    // Whether the display buffer has a bitmap form (so a draw paints the whole client area).
    bool Drawable();
    // Gives back every buffer and region.
    void Release();

    // What was prepared, for the window and its tests.
    bool HasDisplayBuffer() const { return m_displayBuffer != nullptr; }
    bool HasFormatBuffer() const { return m_formatBuffer != nullptr; }
    bool HasColourBuffer() const { return m_colourBuffer != nullptr; }
    Scaling ScalingInUse() const { return m_scaling; }
    SIZE DisplaySize() const { return m_display; }
    SIZE SourceSize() const { return {m_input.iWidth, m_input.iHeight}; }
    // The display picture (NULL without one); it belongs to the converter.
    IplImage* DisplayImage() const { return m_displayImage; }

private:
    void Scale(IplImage* from, int interpolation);
    // The blue-green-red picture `from` (of the display buffer's size and row order) into
    // m_picture.
    void ConvertForPainting(const IplImage* from);

    ZTR_IMAGE_INIT_DATA m_input{};
    // The display buffer's format without its size: 8-bit, blue-green-red or grey.
    ZTR_IMAGE_INIT_DATA m_working{};
    SIZE m_display{0, 0};
    IDTImage* m_displayBuffer = nullptr;
    IplImage* m_displayImage = nullptr;
    IDTImage* m_formatBuffer = nullptr;
    IplImage* m_formatImage = nullptr;
    bool m_floatInput = false;
    IDTImage* m_colourBuffer = nullptr;
    IplImage* m_colourImage = nullptr;
    ColourConversion m_conversion = nullptr;
    bool m_swap = false;
    ztr::iplblocks::CChannelRegions<3> m_channels;
    Scaling m_scaling = Scaling::Resize;
    // Whether the display buffer is blue-green-red and drawn through m_picture; the picture is
    // null until a frame came at the display buffer's present size.
    bool m_paintsPicture = false;
    QImage m_picture;
};

}  // namespace ztr::imageview
