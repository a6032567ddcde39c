#include "media/image_view/frame_converter.h"

#include <QtGui/QPainter>

#include <cstddef>
#include <cstdint>

#include "bgr_to_rgb32.h"
#include "media/image_view/image_objects.h"
#include "media/ipl.h"

namespace ztr::imageview {

namespace {

// YCC and undefined images have no conversion of their own: their channels are shown as they
// are, as blue, green and red.
void CopyAsItIs(IplImage* from, IplImage* to) {
    iplCopy(from, to);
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
        const BgrConversion conversion = BgrConversionFor(input.eColorModel);
        m_swap = conversion.swap;
        m_conversion = conversion.Converts() ? conversion.convert : &CopyAsItIs;
        if (m_swap && !m_channels.Create(input.iWidth, input.iHeight))
            return "Can't create swap ROI.\n";
    }
    ZTR_IMAGE_INIT_DATA format = m_working;
    format.iWidth = display.cx;
    format.iHeight = display.cy;
    if (const char* failure = MakeBuffer(format, &m_displayBuffer, &m_displayImage,
                                         "Failed to create the display buffer\n",
                                         "Failed to initialize the display buffer\n"))
        return failure;
    m_paintsPicture =
        m_working.iDepth == IPL_DEPTH_8U && m_working.iNumberOfChannels == 3 && Drawable();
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
        m_picture = QImage();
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
    // user at zoom x1 still gets a scaled frame. At the frame's size nearest-neighbour scaling
    // gives the frame itself.
    const bool direct = m_displayImage->width == m_input.iWidth &&
                        m_displayImage->height == m_input.iHeight &&
                        (sourceSize || interpolation == IPL_INTER_NN);
    if (m_colourBuffer != nullptr) {
        IplImage* target = direct ? m_displayImage : m_colourImage;
        if (m_swap)
            ztr::iplblocks::SwapRedAndBlue(m_channels, image, target);
        else
            m_conversion(image, target);
        if (!direct)
            Scale(m_colourImage, interpolation);
    } else if (direct && m_paintsPicture) {
        // Painted from the picture alone: the frame goes there without the copy in between.
        ConvertForPainting(image);
        return true;
    } else if (direct) {
        m_displayBuffer->CopyFrom(sourceObject);
    } else {
        Scale(image, interpolation);
    }
    if (m_paintsPicture)
        ConvertForPainting(m_displayImage);
    return true;
}

void FrameConverter::ConvertForPainting(const IplImage* from) {
    const int width = m_displayImage->width;
    const int height = m_displayImage->height;
    if (m_picture.width() != width || m_picture.height() != height)
        m_picture = QImage(width, height, QImage::Format_RGB32);
    // A flipped image keeps its rows bottom-up, as the bitmap drawn before did.
    const bool bottomUp = m_working.bFlipped != FALSE;
    const auto* bits = reinterpret_cast<const unsigned char*>(from->imageData);
    for (int y = 0; y < height; ++y) {
        const int row = bottomUp ? height - 1 - y : y;
        BgrToRgb32(bits + static_cast<std::ptrdiff_t>(row) * from->widthStep, width,
                   reinterpret_cast<std::uint32_t*>(m_picture.scanLine(y)));
    }
}

bool FrameConverter::Draw(HDC hdc) {
    auto* painter = static_cast<QPainter*>(hdc);
    if (m_paintsPicture && !m_picture.isNull() && painter != nullptr && painter->isActive()) {
        painter->drawImage(QPoint(0, 0), m_picture);
        return true;
    }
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
    m_channels.Delete();
    m_conversion = nullptr;
    m_swap = false;
    m_floatInput = false;
    m_scaling = Scaling::Resize;
    m_paintsPicture = false;
    m_picture = QImage();
}

}  // namespace ztr::imageview
