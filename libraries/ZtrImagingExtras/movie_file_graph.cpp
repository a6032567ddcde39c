#include "movie_file_graph.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/com.h"

namespace ztr::extras {

namespace {

constexpr DWORD kRgbBitmap = 0;  // BI_RGB

bool IsRgb24Video(const AM_MEDIA_TYPE& type) {
    return IsEqualGUID(type.majortype, MEDIATYPE_Video) &&
           IsEqualGUID(type.subtype, MEDIASUBTYPE_RGB24);
}

}  // namespace

CDShowFileGraph::CDShowFileGraph() : m_callback(new CGrabberCallback) {
    m_callback->AddRef();
}

CDShowFileGraph::~CDShowFileGraph() {
    Close();
    m_callback->Release();
    SetMediaType(nullptr);
}

bool CDShowFileGraph::SetFileName(const char* fileName) {
    m_hasFileName = fileName != nullptr;
    m_fileName = fileName != nullptr ? fileName : "";
    if (!m_built) {
        return true;
    }
    Stop();
    if (!m_source.Open(m_fileName)) {
        m_error = m_source.Error();
        return false;
    }
    m_position = 0;
    m_endOfStream = false;
    std::lock_guard guard(m_lock);
    m_stopPosition = m_source.FrameCount();
    m_seekTo = 0;
    return true;
}

bool CDShowFileGraph::SetMediaType(const AM_MEDIA_TYPE* mediaType) {
    if (m_hasMediaType && m_mediaType.pbFormat != nullptr) {
        CoTaskMemFree(m_mediaType.pbFormat);
    }
    m_mediaType = {};
    m_hasMediaType = false;
    if (mediaType == nullptr) {
        return true;
    }
    m_mediaType = *mediaType;
    m_mediaType.pUnk = nullptr;
    m_mediaType.pbFormat = nullptr;
    if (mediaType->cbFormat != 0 && mediaType->pbFormat != nullptr) {
        m_mediaType.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(mediaType->cbFormat));
        if (m_mediaType.pbFormat == nullptr) {
            m_mediaType = {};
            return false;
        }
        std::memcpy(m_mediaType.pbFormat, mediaType->pbFormat, mediaType->cbFormat);
    } else {
        m_mediaType.cbFormat = 0;
    }
    m_hasMediaType = true;
    return !m_built || IsRgb24Video(m_mediaType);
}

bool CDShowFileGraph::GetMediaType(AM_MEDIA_TYPE* mediaType) {
    if (mediaType == nullptr || !m_built) {
        return false;
    }
    auto* format = static_cast<VIDEOINFOHEADER*>(CoTaskMemAlloc(sizeof(VIDEOINFOHEADER)));
    if (format == nullptr) {
        return false;
    }
    *format = {};
    const LONG width = m_source.Width();
    const LONG height = m_source.Height();
    format->rcSource = {0, 0, width, height};
    format->rcTarget = format->rcSource;
    format->AvgTimePerFrame = m_source.TimePerFrame();
    BITMAPINFOHEADER& bitmap = format->bmiHeader;
    bitmap.biSize = sizeof(BITMAPINFOHEADER);
    bitmap.biWidth = width;
    bitmap.biHeight = height;
    bitmap.biPlanes = 1;
    bitmap.biBitCount = 24;
    bitmap.biCompression = kRgbBitmap;
    bitmap.biSizeImage = static_cast<DWORD>(m_source.FrameBytes());
    *mediaType = {};
    mediaType->majortype = MEDIATYPE_Video;
    mediaType->subtype = MEDIASUBTYPE_RGB24;
    mediaType->bFixedSizeSamples = TRUE;
    mediaType->bTemporalCompression = FALSE;
    mediaType->lSampleSize = bitmap.biSizeImage;
    mediaType->formattype = FORMAT_VideoInfo;
    mediaType->cbFormat = sizeof(VIDEOINFOHEADER);
    mediaType->pbFormat = reinterpret_cast<BYTE*>(format);
    return true;
}

bool CDShowFileGraph::SetCallback(ISampleGrabberCB* client, int selector) {
    m_selector = selector;
    m_callback->SetClient(client);
    return selector == 1;
}

bool CDShowFileGraph::Build() {
    Close();
    if (!m_hasMediaType || !IsRgb24Video(m_mediaType)) {
        m_error = "no media type the graph can deliver";
        return false;
    }
    if (m_fileName.empty()) {
        m_error = "no file";
        return false;
    }
    if (!m_source.Open(m_fileName)) {
        m_error = m_source.Error();
        return false;
    }
    m_built = true;
    m_error.clear();
    m_position = 0;
    m_endOfStream = false;
    std::lock_guard guard(m_lock);
    m_stopPosition = m_source.FrameCount();
    m_seekTo = -1;
    m_streamError.clear();
    return true;
}

bool CDShowFileGraph::Run() {
    if (!m_built) {
        return false;
    }
    if (!m_realtime) {
        {
            std::lock_guard decoding(m_decodeLock);
            if (m_pulling) {
                return true;
            }
            // Frames are delivered on the caller's thread: nothing waits inside the receiver.
            m_callback->Reset(true);
            m_pulling = true;
            m_owed = true;
        }
        return true;
    }
    if (m_thread.joinable()) {
        return true;
    }
    m_callback->Reset(true);
    {
        std::lock_guard guard(m_lock);
        m_quit = false;
    }
    m_thread = std::thread([this] { Stream(); });
    return true;
}

bool CDShowFileGraph::NextFrame() {
    if (m_realtime) {
        return false;
    }
    std::lock_guard decoding(m_decodeLock);
    m_owed = m_pulling;
    return true;
}

bool CDShowFileGraph::FrameOwed() {
    std::lock_guard decoding(m_decodeLock);
    return m_owed;
}

bool CDShowFileGraph::Stop() {
    m_callback->SignalStop();
    {
        std::lock_guard decoding(m_decodeLock);
        m_pulling = false;
        m_owed = false;
    }
    {
        std::lock_guard guard(m_lock);
        m_quit = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return true;
}

bool CDShowFileGraph::Close() {
    Stop();
    m_source.Close();
    m_built = false;
    m_position = 0;
    m_endOfStream = false;
    return true;
}

std::int64_t CDShowFileGraph::GetDuration() {
    return m_built ? m_source.FrameCount() : 0;
}

std::int64_t CDShowFileGraph::GetPosition() {
    return m_built ? m_position.load() : 0;
}

void CDShowFileGraph::SetPosition(std::int64_t position) {
    if (!m_built) {
        return;
    }
    position = std::max<std::int64_t>(position, 0);
    {
        std::lock_guard guard(m_lock);
        m_seekTo = position;
    }
    m_position = position;
    const bool wasAtEnd = m_endOfStream.exchange(false);
    m_changed.notify_all();
    // A graph at the end owes the frame sought at once, as its streaming thread would deliver it.
    if (!m_realtime && wasAtEnd) {
        std::lock_guard decoding(m_decodeLock);
        m_owed = m_pulling;
    }
}

void CDShowFileGraph::SetStopPosition(std::int64_t position) {
    std::lock_guard guard(m_lock);
    m_stopPosition = position;
}

bool CDShowFileGraph::SetRate(double rate) {
    m_rate = rate;
    return !m_built || rate > 0.0;
}

std::string CDShowFileGraph::StreamError() {
    std::lock_guard guard(m_lock);
    return m_streamError;
}

bool CDShowFileGraph::Pause(std::chrono::steady_clock::time_point until) {
    std::unique_lock guard(m_lock);
    m_changed.wait_until(guard, until, [this] { return m_quit || m_seekTo >= 0; });
    return !m_quit;
}

void CDShowFileGraph::ApplySeek() {
    std::int64_t seekTo = -1;
    {
        std::lock_guard guard(m_lock);
        seekTo = m_seekTo;
        m_seekTo = -1;
    }
    if (seekTo >= 0) {
        const bool sought = m_source.Seek(seekTo);
        m_endOfStream = false;
        std::lock_guard guard(m_lock);
        m_streamError = sought ? std::string() : m_source.Error();
    }
}

void CDShowFileGraph::Stream() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point clockStart{};
    std::int64_t firstIndex = -1;
    for (;;) {
        bool seeking = false;
        std::int64_t stopPosition = 0;
        {
            std::lock_guard guard(m_lock);
            if (m_quit) {
                return;
            }
            seeking = m_seekTo >= 0;
            stopPosition = m_stopPosition;
        }
        if (seeking) {
            ApplySeek();
            firstIndex = -1;
        }
        if (m_endOfStream) {
            // Nothing more to deliver until a seek or the stop.
            if (!Pause(Clock::time_point::max())) {
                return;
            }
            continue;
        }
        std::int64_t index = 0;
        if (!StepStream(stopPosition, &index, nullptr)) {
            continue;
        }
        const Clock::time_point now = Clock::now();
        if (firstIndex < 0) {
            firstIndex = index;
            clockStart = now;
        }
        const double rate = m_rate.load() > 0.0 ? m_rate.load() : 1.0;
        const auto due =
            clockStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                             static_cast<double>(index - firstIndex) *
                             static_cast<double>(m_source.TimePerFrame()) * 1e-7 / rate));
        if (!Pause(due)) {
            return;
        }
        {
            std::lock_guard guard(m_lock);
            if (m_seekTo >= 0) {
                continue;  // a seek came while waiting: this frame is not wanted any more
            }
        }
        Deliver(index, nullptr);
    }
}

bool CDShowFileGraph::DeliverOwed(std::uint8_t* into) {
    std::lock_guard decoding(m_decodeLock);
    if (!m_pulling || !m_owed) {
        return false;
    }
    m_owed = false;
    bool seeking = false;
    std::int64_t stopPosition = 0;
    {
        std::lock_guard guard(m_lock);
        seeking = m_seekTo >= 0;
        stopPosition = m_stopPosition;
    }
    if (seeking) {
        ApplySeek();
    }
    std::int64_t index = 0;
    if (m_endOfStream || !StepStream(stopPosition, &index, into)) {
        return false;
    }
    Deliver(index, into);
    return true;
}

bool CDShowFileGraph::StepStream(std::int64_t stopPosition, std::int64_t* index,
                                 std::uint8_t* into) {
    if (!m_source.Step(into) || m_source.FrameIndex() >= stopPosition) {
        m_endOfStream = true;
        if (m_endNotice) {
            m_endNotice();
        }
        return false;
    }
    *index = m_source.FrameIndex();
    return true;
}

void CDShowFileGraph::Deliver(std::int64_t index, std::uint8_t* into) {
    m_position = index;
    m_callback->BufferCB(
        static_cast<double>(index) * static_cast<double>(m_source.TimePerFrame()) * 1e-7,
        into != nullptr ? into : const_cast<BYTE*>(m_source.Frame()),
        static_cast<LONG>(m_source.FrameBytes()));
}

}  // namespace ztr::extras
