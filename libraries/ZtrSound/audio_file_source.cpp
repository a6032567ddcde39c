#include "audio_file_source.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int64_t kUnitsPerMillisecond = 10000;  // the stepped source counts 100 ns

}  // namespace

CAudioFileSource::CAudioFileSource() : m_format(MakePcmFormat(2, kSamplingRate, 16)) {}

bool CAudioFileSource::Open(const std::string& fileName, WORD channels) {
    Close();
    m_format = MakePcmFormat(channels == 1 ? 1 : 2, kSamplingRate, 16);
    if (!m_graph.Open(fileName, m_format.nChannels, static_cast<int>(kSamplingRate))) {
        return false;
    }
    m_graph.SetSink([this](const std::uint8_t* data, std::size_t bytes) { Append(data, bytes); });
    m_open = true;
    return true;
}

bool CAudioFileSource::Close() {
    if (m_open) {
        m_graph.Close();
    }
    m_queue.clear();
    m_head = 0;
    m_open = false;
    m_running = false;
    return true;
}

bool CAudioFileSource::Run() {
    m_running = m_open;
    return m_open;
}

bool CAudioFileSource::Stop() {
    m_running = false;
    return true;
}

DWORD CAudioFileSource::GetPosition() const {
    // The decoder runs ahead of the reader by what waits in the queue: the position is that of
    // the next frame a read gives, or the reader would take the end as reached while the file's
    // last frames still wait to be played.
    const std::int64_t queuedFrames = static_cast<std::int64_t>(Queued() / m_format.nBlockAlign);
    const std::int64_t queuedUnits =
        queuedFrames * kUnitsPerMillisecond * 1000 / static_cast<std::int64_t>(kSamplingRate);
    const std::int64_t position =
        std::max<std::int64_t>(m_graph.GetCurrentPosition() - queuedUnits, 0);
    return static_cast<DWORD>(position / kUnitsPerMillisecond);
}

DWORD CAudioFileSource::GetDuration() const {
    return static_cast<DWORD>(m_graph.GetDuration() / kUnitsPerMillisecond);
}

bool CAudioFileSource::SetPosition(DWORD milliseconds) {
    m_graph.SetPosition(static_cast<std::int64_t>(milliseconds) * kUnitsPerMillisecond);
    return true;
}

void CAudioFileSource::Append(const std::uint8_t* data, std::size_t bytes) {
    // What has been read is dropped once it is most of the queue, so the queue stays about a
    // read's size without moving bytes at every delivery.
    if (m_head > 0 && m_head >= m_queue.size() / 2) {
        m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(m_head));
        m_head = 0;
    }
    m_queue.insert(m_queue.end(), data, data + bytes);
}

bool CAudioFileSource::AtEnd() const {
    return m_graph.GetCurrentPosition() >= m_graph.GetDuration();
}

bool CAudioFileSource::Read(BYTE* buffer, DWORD frames, DWORD* framesRead, bool loop,
                            bool fillAtEnd) {
    const std::size_t align = m_format.nBlockAlign;
    const std::size_t wanted = static_cast<std::size_t>(frames) * align;
    bool fill = false;
    // A file that decodes to nothing at all would restart for ever.
    bool restartedEmpty = false;
    while (m_running && Queued() < wanted) {
        const std::size_t before = Queued();
        const bool stepped = m_graph.Step();
        if (Queued() > before) {
            restartedEmpty = false;
        }
        if (!AtEnd()) {
            // A source that cannot step short of its end (its file gone when it was reopened)
            // has nothing more to give.
            if (!stepped) {
                break;
            }
            continue;
        }
        if (!loop || restartedEmpty) {
            break;
        }
        Stop();
        SetPosition(0);
        Run();
        restartedEmpty = true;
        if (fillAtEnd) {
            fill = true;
            break;
        }
    }
    std::size_t copied = std::min(wanted, Queued());
    std::memcpy(buffer, m_queue.data() + m_head, copied);
    m_head += copied;
    if (copied < wanted && fill) {
        std::memset(buffer + copied, 0, wanted - copied);
        copied = wanted;
    }
    *framesRead = static_cast<DWORD>(copied / align);
    return true;
}
