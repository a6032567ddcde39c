#include "capture_parts.h"

#include <algorithm>

#include "platform/sync.h"
#include "zontara/datatypes/sound.h"

namespace ztr::dsound {

bool CaptureParts::Open(const std::string& device, const WaveFormatRecord& format, DWORD samples,
                        std::size_t parts, HANDLE wake,
                        std::function<void(const std::string&)> stopped, std::string* error) {
    ztr::audio::OpenParams params;
    params.direction = ztr::audio::Direction::Capture;
    params.format = {format.nChannels, format.nSamplesPerSec, format.wBitsPerSample};
    params.periodFrames = samples;
    params.onFailure = [this, device, stopped = std::move(stopped)] {
        if (stopped)
            stopped(ztr::audio::StoppedDeviceMessage(device, m_ring->Error()));
    };
    m_wake = wake;
    m_ring = ztr::audio::PartRingDevice::Open(
        device, params, std::max<std::size_t>(parts, 2),
        [this](std::size_t) {
            m_filled.fetch_add(1, std::memory_order_release);
            if (m_wake != nullptr) {
                SetEvent(m_wake);
            }
        },
        error);
    return m_ring != nullptr;
}

bool CaptureParts::Start() {
    m_ring->Stop();
    m_filled = 0;
    m_read = 0;
    return m_ring->Start();
}

void CaptureParts::Stop() {
    if (m_ring != nullptr) {
        m_ring->Stop();
    }
}

const std::uint8_t* CaptureParts::NextInOrder() {
    const std::uint64_t filled = m_filled.load(std::memory_order_acquire);
    if (m_read >= filled) {
        return nullptr;
    }
    // The part after the newest is being recorded over: what is older than that is lost.
    const std::uint64_t held = m_ring->Parts() - 1;
    m_read = std::max(m_read, filled - std::min(filled, held));
    const std::uint8_t* part = m_ring->Part(m_read % m_ring->Parts());
    ++m_read;
    if (m_read < filled && m_wake != nullptr) {
        SetEvent(m_wake);
    }
    return part;
}

const std::uint8_t* CaptureParts::Newest() {
    const std::uint64_t filled = m_filled.load(std::memory_order_acquire);
    return filled == 0 ? nullptr : m_ring->Part((filled - 1) % m_ring->Parts());
}

bool DeliverPart(CZtrBlock& block, const WaveFormatRecord& format, const std::uint8_t* part) {
    auto* out = static_cast<IDTSoundBuffer*>(block.LockOutput(0));
    if (out == nullptr) {
        block.PrintError("Failed to access the output buffer\n");
        return false;
    }
    auto* pcm = const_cast<std::uint8_t*>(part);
    auto* wfx = const_cast<WaveFormatRecord*>(&format);
    out->ConvertFromPCM(0, 0, wfx, pcm);
    if (format.nChannels == 2) {
        out->ConvertFromPCM(1, 1, wfx, pcm);
    }
    block.UnlockOutput(0);
    return true;
}

}  // namespace ztr::dsound
