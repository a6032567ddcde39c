#include "media/image_view/frame_converter.h"

#include "media/ipl.h"
#include "media/ipl_blocks/ipl_error_check.h"
#include "platform/com.h"

namespace ztr::imageview {

namespace {

IDTImage* NewImageObject() {
    IDTImage* image = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DTImage, nullptr, CLSCTX_INPROC_SERVER, IID_IDTImage,
                                reinterpret_cast<void**>(&image)))) {
        return nullptr;
    }
    return image;
}

IplImage* IplOf(IDTImage* image) {
    void* fetched = nullptr;
    if (image == nullptr || FAILED(image->GetIplImage(&fetched)))
        return nullptr;
    return static_cast<IplImage*>(fetched);
}

// Init of an image object from the record, through its byte form; Init makes a new picture, so
// the picture is fetched again.
bool InitImage(IDTImage* image, const ZTR_IMAGE_INIT_DATA& format, IplImage** ipl) {
    BYTE bytes[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(format, bytes);
    *ipl = nullptr;
    if (FAILED(image->Init(bytes)))
        return false;
    *ipl = IplOf(image);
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

// YCC and undefined images have no conversion of their own: their channels are shown as they
// are, as blue, green and red.
void CopyAsItIs(IplImage* from, IplImage* to) {
    iplCopy(from, to);
}

const char* MakeBuffer(const ZTR_IMAGE_INIT_DATA& format, IDTImage** image, IplImage** ipl,
                       const char* notCreated, const char* notInitialized) {
    *image = NewImageObject();
    if (*image == nullptr)
        return notCreated;
    if (!InitImage(*image, format, ipl))
        return notInitialized;
    return nullptr;
}

}  // namespace

FrameConverter::~FrameConverter() {
    Release();
}

const char* FrameConverter::Prepare(const ZTR_IMAGE_INIT_DATA& input, SIZE display) {
    Release();
    m_input = input;
    m_working = input;
    if (input.iDepth != IPL_DEPTH_8U && input.iDepth != IPL_DEPTH_1U) {
        m_floatInput = input.iDepth == IPL_DEPTH_32F;
        m_working.iDepth = IPL_DEPTH_8U;
        if (const char* failure = MakeBuffer(m_working, &m_formatBuffer, &m_formatImage,
                                             "Failed to create the format conversion buffer\n",
                                             "Failed to initialize the format conversion buffer\n"))
            return failure;
    }
    if (input.eColorModel != ZTR_IMAGE_BGR && input.eColorModel != ZTR_IMAGE_GRAY) {
        m_working.eColorModel = ZTR_IMAGE_BGR;
        if (const char* failure = MakeBuffer(m_working, &m_colourBuffer, &m_colourImage,
                                             "Failed to create the conversion buffer\n",
                                             "Failed to initialize the conversion buffer\n"))
            return failure;
        switch (input.eColorModel) {
            case ZTR_IMAGE_RGB:
                m_swap = true;
                for (int channel = 0; channel < 3; ++channel) {
                    m_channels[channel] =
                        iplCreateROI(channel + 1, 0, 0, input.iWidth, input.iHeight);
                    if (m_channels[channel] == nullptr)
                        return "Can't create swap ROI.\n";
                }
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
                m_conversion = &CopyAsItIs;
                break;
        }
    }
    ZTR_IMAGE_INIT_DATA format = m_working;
    format.iWidth = display.cx;
    format.iHeight = display.cy;
    if (const char* failure = MakeBuffer(format, &m_displayBuffer, &m_displayImage,
                                         "Failed to create the display buffer\n",
                                         "Failed to initialize the display buffer\n"))
        return failure;
    FitDisplay(display);
    return nullptr;
}

void FrameConverter::FitDisplay(SIZE display) {
    m_display = display;
    if (m_displayBuffer == nullptr)
        return;
    if (m_displayImage == nullptr || m_displayImage->width != display.cx ||
        m_displayImage->height != display.cy) {
        ZTR_IMAGE_INIT_DATA format = m_working;
        format.iWidth = display.cx;
        format.iHeight = display.cy;
        m_displayBuffer->Done();
        // A size the image cannot take leaves no display picture: frames are then not shown.
        InitImage(m_displayBuffer, format, &m_displayImage);
    }
    m_scaling = ScalingFor(display, SourceSize());
}

void FrameConverter::Scale(IplImage* from, int interpolation) {
    const SIZE source = SourceSize();
    switch (m_scaling) {
        case Scaling::Zoom:
            iplZoom(from, m_displayImage, m_display.cx, source.cx, m_display.cy, source.cy,
                    interpolation);
            break;
        case Scaling::Decimate:
            iplDecimate(from, m_displayImage, m_display.cx, source.cx, m_display.cy, source.cy,
                        interpolation);
            break;
        case Scaling::Resize:
            iplResize(from, m_displayImage, m_display.cx, source.cx, m_display.cy, source.cy,
                      interpolation);
            break;
    }
}

void FrameConverter::SwapRedAndBlue(IplImage* from, IplImage* to) {
    // The channel regions are the converter's for the time of the copies; the frame's own region
    // is given back afterwards.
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

bool FrameConverter::Show(IDTImage* frame, bool sourceSize, int interpolation) {
    IplImage* image = IplOf(frame);
    if (image == nullptr || m_displayImage == nullptr || image->width != m_input.iWidth ||
        image->height != m_input.iHeight || image->depth != m_input.iDepth ||
        image->nChannels != m_input.iNumberOfChannels)
        return false;
    IDTImage* sourceObject = frame;
    if (m_formatBuffer != nullptr) {
        if (m_floatInput)
            iplScaleFP(image, m_formatImage, 0.0f, 1.0f);
        else
            iplConvert(image, m_formatImage);
        image = m_formatImage;
        sourceObject = m_formatBuffer;
    }
    // Straight into the display buffer only while it has the frame's size: a window sized by the
    // user at zoom x1 still gets a scaled frame.
    const bool direct = sourceSize && m_displayImage->width == m_input.iWidth &&
                        m_displayImage->height == m_input.iHeight;
    if (m_colourBuffer != nullptr) {
        IplImage* target = direct ? m_displayImage : m_colourImage;
        if (m_swap)
            SwapRedAndBlue(image, target);
        else
            m_conversion(image, target);
        if (!direct)
            Scale(m_colourImage, interpolation);
        return true;
    }
    if (direct)
        m_displayBuffer->CopyFrom(sourceObject);
    else
        Scale(image, interpolation);
    return true;
}

bool FrameConverter::Draw(HDC hdc) {
    return m_displayBuffer != nullptr && m_displayImage != nullptr &&
           SUCCEEDED(m_displayBuffer->DrawImage(hdc));
}

bool FrameConverter::Drawable() {
    void* header = nullptr;
    return m_displayBuffer != nullptr && m_displayImage != nullptr &&
           SUCCEEDED(m_displayBuffer->GetDIBHeader(&header)) && header != nullptr;
}

void FrameConverter::Release() {
    ReleaseImage(m_displayBuffer, m_displayImage);
    ReleaseImage(m_formatBuffer, m_formatImage);
    ReleaseImage(m_colourBuffer, m_colourImage);
    for (IplROI*& channel : m_channels) {
        if (channel != nullptr)
            iplDeleteROI(channel);
        channel = nullptr;
    }
    m_conversion = nullptr;
    m_swap = false;
    m_floatInput = false;
    m_scaling = Scaling::Resize;
}

}  // namespace ztr::imageview
