#include "region_display_frames.h"

#include "media/ipl.h"
#include "media/ipl_blocks/ipl_error_check.h"
#include "platform/com.h"
#include "region_display_geometry.h"

namespace ztr::imaging {

namespace {

IDTImage* NewImageObject() {
    IDTImage* image = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DTImage, nullptr, CLSCTX_INPROC_SERVER, IID_IDTImage,
                                reinterpret_cast<void**>(&image)))) {
        return nullptr;
    }
    return image;
}

// Init of an image object from the record, through its byte form.
bool InitImage(IDTImage* image, const ZTR_IMAGE_INIT_DATA& format, IplImage** ipl) {
    BYTE bytes[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(format, bytes);
    *ipl = nullptr;
    if (FAILED(image->Init(bytes)))
        return false;
    void* fetched = nullptr;
    image->GetIplImage(&fetched);
    *ipl = static_cast<IplImage*>(fetched);
    return *ipl != nullptr;
}

void ReleaseImage(IDTImage*& image, IplImage*& ipl) {
    if (image != nullptr) {
        image->Done();
        image->Release();
    }
    image = nullptr;
    ipl = nullptr;
}

}  // namespace

RegionDisplayFrames::~RegionDisplayFrames() {
    Release();
}

bool RegionDisplayFrames::Prepare(const ZTR_IMAGE_INIT_DATA& input, SIZE display,
                                  const char** failure) {
    Release();
    m_input = input;
    m_displayFormat = input;
    switch (input.eColorModel) {
        case ZTR_IMAGE_RGB:
            m_swap = true;
            break;
        case ZTR_IMAGE_HSV:
            m_conversion = &iplHSV2RGB;
            break;
        case ZTR_IMAGE_HLS:
            m_conversion = &iplHLS2RGB;
            break;
        case ZTR_IMAGE_XYZ:
            m_conversion = &iplXYZ2RGB;
            break;
        case ZTR_IMAGE_YUV:
            m_conversion = &iplYUV2RGB;
            break;
        case ZTR_IMAGE_YCr:
            m_conversion = &iplYCrCb2RGB;
            break;
        case ZTR_IMAGE_LUV:
            m_conversion = &iplLUV2RGB;
            break;
        default:
            // Blue-green-red and grey are drawn as they are. YCC and undefined images have no
            // conversion: they are shown as they come, and drawing tells when it cannot.
            break;
    }
    if (m_swap || m_conversion != nullptr) {
        m_displayFormat.eColorModel = ZTR_IMAGE_BGR;
        m_conversionBuffer = NewImageObject();
        if (m_conversionBuffer == nullptr) {
            *failure = "Failed to create the conversion buffer\n";
            return false;
        }
        if (!InitImage(m_conversionBuffer, m_displayFormat, &m_conversionImage)) {
            *failure = "Failed to initialize the conversion buffer\n";
            return false;
        }
        if (m_swap) {
            for (int channel = 0; channel < 3; ++channel) {
                m_channels[channel] = iplCreateROI(channel + 1, 0, 0, input.iWidth, input.iHeight);
                if (m_channels[channel] == nullptr) {
                    *failure = "Can't create swap ROI.\n";
                    return false;
                }
            }
        }
    }
    m_displayBuffer = NewImageObject();
    if (m_displayBuffer == nullptr) {
        *failure = "Failed to create the display buffer\n";
        return false;
    }
    ZTR_IMAGE_INIT_DATA format = m_displayFormat;
    format.iWidth = display.cx;
    format.iHeight = display.cy;
    if (!InitImage(m_displayBuffer, format, &m_displayImage)) {
        *failure = "Failed to initialize the display buffer\n";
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
    switch (ResamplingFor(display, SIZE{m_input.iWidth, m_input.iHeight})) {
        case Resampling::Zoom:
            m_resampler = &iplZoom;
            break;
        case Resampling::Decimate:
            m_resampler = &iplDecimate;
            break;
        case Resampling::Resize:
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

void RegionDisplayFrames::SwapRedAndBlue(IplImage* from, IplImage* to) {
    // The channel regions are the block's for the time of the copies; the frame's own region is
    // given back afterwards.
    CIplRoiGuard fromGuard(from);
    CIplRoiGuard toGuard(to);
    for (int channel = 0; channel < 3; ++channel) {
        from->roi = m_channels[channel];
        to->roi = m_channels[2 - channel];
        iplCopy(from, to);
    }
    from->roi = nullptr;
    to->roi = nullptr;
}

void RegionDisplayFrames::Show(IDTImage* frame, bool sourceSize, int interpolation) {
    void* fetched = nullptr;
    frame->GetIplImage(&fetched);
    auto* image = static_cast<IplImage*>(fetched);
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
        SwapRedAndBlue(image, target);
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
    for (IplROI*& channel : m_channels) {
        if (channel != nullptr)
            iplDeleteROI(channel);
        channel = nullptr;
    }
    m_conversion = nullptr;
    m_swap = false;
    m_resampler = nullptr;
}

}  // namespace ztr::imaging
