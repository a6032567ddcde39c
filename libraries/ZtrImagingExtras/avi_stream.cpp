#include "avi_stream.h"

#include <cstring>

namespace ztr::extras {

bool CAviStream::Open(const std::string& fileName) {
    if (!m_source.Open(fileName)) {
        return false;
    }
    m_dib.assign(sizeof(BITMAPINFOHEADER) + m_source.FrameBytes(), 0);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = m_source.Width();
    header.biHeight = m_source.Height();
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = 0;  // BI_RGB
    header.biSizeImage = static_cast<DWORD>(m_source.FrameBytes());
    std::memcpy(m_dib.data(), &header, sizeof header);
    return true;
}

BITMAPINFOHEADER* CAviStream::GetFrame(int frame) {
    if (!m_source.IsOpen() || frame < 0) {
        return nullptr;
    }
    const std::int64_t at = m_source.FrameIndex();
    if (frame != at) {
        // The next frame is one step on; any other (or a frame the stream skipped, whose
        // neighbour comes instead) is sought.
        if (frame != at + 1 && !m_source.Seek(frame)) {
            return nullptr;
        }
        if (!m_source.Step()) {
            return nullptr;
        }
    }
    std::memcpy(m_dib.data() + sizeof(BITMAPINFOHEADER), m_source.Frame(), m_source.FrameBytes());
    return reinterpret_cast<BITMAPINFOHEADER*>(m_dib.data());
}

}  // namespace ztr::extras
