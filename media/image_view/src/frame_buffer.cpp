#include "media/image_view/frame_buffer.h"

#include "media/image_view/unsupported_text.h"

namespace ztr::imageview {

const char* FrameBuffer::Setup(const ZTR_IMAGE_INIT_DATA& input, SIZE display) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_ready = false;
    m_reportOnce = true;
    const char* failure = m_converter.Prepare(input, display);
    m_ready = failure == nullptr;
    return failure;
}

void FrameBuffer::Resize(SIZE display) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_converter.FitDisplay(display);
}

FrameBuffer::Painted FrameBuffer::Paint(QPainter* painter, SIZE client, bool* reportNow) {
    std::lock_guard<std::mutex> lock(m_lock);
    *reportNow = false;
    if (!m_converter.HasDisplayBuffer())
        return Painted::Nothing;
    if (m_converter.Draw(painter))
        return Painted::Picture;
    DrawUnsupportedFormat(painter, client);
    *reportNow = m_reportOnce;
    m_reportOnce = false;
    return Painted::Unsupported;
}

bool FrameBuffer::Drawable() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_converter.Drawable();
}

void FrameBuffer::Teardown() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_ready = false;
    m_converter.Release();
}

bool FrameBuffer::Push(IDTImage* frame, bool sourceSize, int interpolation) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_ready)
        return false;
    return m_converter.Show(frame, sourceSize, interpolation);
}

bool FrameBuffer::IsReady() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_ready;
}

}  // namespace ztr::imageview
