#include "region_display_frames.h"

#include "media/image_view/image_objects.h"
#include "media/ipl.h"
#include "region_display_geometry.h"

namespace ztr::imaging {

using imageview::InitImage;
using imageview::IplOf;
using imageview::MakeBuffer;
using imageview::ReleaseImage;

RegionDisplayFrames::~RegionDisplayFrames() {
    Release();
}

bool RegionDisplayFrames::Prepare(const ZTR_IMAGE_INIT_DATA& input, SIZE display,
                                  const char** failure) {
    Release();
    m_input = input;
    m_displayFormat = input;
    // Blue-green-red and grey are drawn as they are. YCC and undefined images have no
    // conversion: they are shown as they come, and drawing tells when it cannot.
    const imageview::BgrConversion conversion = imageview::BgrConversionFor(input.eColorModel);
    m_swap = conversion.swap;
    m_conversion = conversion.convert;
    if (conversion.Converts()) {
        m_displayFormat.eColorModel = ZTR_IMAGE_BGR;
        if (const char* notMade =
                MakeBuffer(m_displayFormat, &m_conversionBuffer, &m_conversionImage,
                           "Failed to create the conversion buffer\n",
                           "Failed to initialize the conversion buffer\n")) {
            *failure = notMade;
            return false;
        }
        if (m_swap && !m_channels.Create(input.iWidth, input.iHeight)) {
            *failure = "Can't create swap ROI.\n";
            return false;
        }
    }
    ZTR_IMAGE_INIT_DATA format = m_displayFormat;
    format.iWidth = display.cx;
    format.iHeight = display.cy;
    if (const char* notMade = MakeBuffer(format, &m_displayBuffer, &m_displayImage,
                                         "Failed to create the display buffer\n",
                                         "Failed to initialize the display buffer\n")) {
        *failure = notMade;
        return false;
    }
    m_display = display;
    FitDisplay(display);
    return true;
}

void RegionDisplayFrames::FitDisplay(SIZE display) {
    m_display = display;
    if (m_displayBuffer == nullptr)
        return;
    if (m_displayImage == nullptr || m_displayImage->width != display.cx ||
        m_displayImage->height != display.cy) {
        ZTR_IMAGE_INIT_DATA format = m_displayFormat;
        format.iWidth = display.cx;
        format.iHeight = display.cy;
        m_displayBuffer->Done();
        // A size the image cannot take leaves no display image: frames are then not shown.
        InitImage(m_displayBuffer, format, &m_displayImage);
    }
    switch (ScalingFor(display, SIZE{m_input.iWidth, m_input.iHeight})) {
        case Scaling::Zoom:
            m_resampler = &iplZoom;
            break;
        case Scaling::Decimate:
            m_resampler = &iplDecimate;
            break;
        case Scaling::Resize:
            m_resampler = &iplResize;
            break;
    }
}

bool RegionDisplayFrames::Accepts(const IplImage* frame) const {
    return frame != nullptr && frame->width == m_input.iWidth && frame->height == m_input.iHeight &&
           frame->depth == m_input.iDepth && frame->nChannels == m_input.iNumberOfChannels;
}

void RegionDisplayFrames::Resample(IplImage* from, int interpolation) {
    if (m_resampler == nullptr || m_displayImage == nullptr)
        return;
    m_resampler(from, m_displayImage, m_display.cx, m_input.iWidth, m_display.cy, m_input.iHeight,
                interpolation);
}

void RegionDisplayFrames::Show(IDTImage* frame, bool sourceSize, int interpolation) {
    IplImage* image = IplOf(frame);
    if (image == nullptr || m_displayImage == nullptr)
        return;
    if (m_conversionBuffer == nullptr) {
        if (sourceSize)
            m_displayBuffer->CopyFrom(frame);
        else
            Resample(image, interpolation);
        return;
    }
    IplImage* target = sourceSize ? m_displayImage : m_conversionImage;
    if (m_swap)
        ztr::iplblocks::SwapRedAndBlue(m_channels, image, target);
    else
        m_conversion(image, target);
    if (!sourceSize)
        Resample(m_conversionImage, interpolation);
}

bool RegionDisplayFrames::Draw(HDC hdc) {
    return m_displayBuffer != nullptr && m_displayImage != nullptr &&
           SUCCEEDED(m_displayBuffer->DrawImage(hdc));
}

void RegionDisplayFrames::Release() {
    ReleaseImage(m_displayBuffer, m_displayImage);
    ReleaseImage(m_conversionBuffer, m_conversionImage);
    m_channels.Delete();
    m_conversion = nullptr;
    m_swap = false;
    m_resampler = nullptr;
}

}  // namespace ztr::imaging
