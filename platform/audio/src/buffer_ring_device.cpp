#include "platform/audio/buffer_ring_device.h"

#include <cstring>

namespace ztr::audio {

BufferRingDevice::BufferRingDevice(const OpenParams& params, std::size_t buffers, DoneCallback done)
    : m_direction(params.direction),
      m_bitsPerSample(params.format.bitsPerSample),
      m_done(std::move(done)),
      m_buffers(buffers,
                std::vector<std::uint8_t>(params.periodFrames * params.format.BytesPerFrame(),
                                          params.format.bitsPerSample == 8 ? 0x80 : 0)),
      m_isGiven(buffers, false) {}

BufferRingDevice::~BufferRingDevice() {
    if (m_device != nullptr) {
        m_device->Stop();
    }
}

std::unique_ptr<BufferRingDevice> BufferRingDevice::Open(const std::string& name,
                                                         const OpenParams& params,
                                                         std::size_t buffers, DoneCallback done,
                                                         std::string* error) {
    std::string ignored;
    std::string& why = error != nullptr ? *error : ignored;
    if (buffers == 0 || !done) {
        why = "a ring needs buffers and a done call-back";
        return nullptr;
    }
    std::unique_ptr<BufferRingDevice> ring(new BufferRingDevice(params, buffers, std::move(done)));
    BufferRingDevice* self = ring.get();
    ring->m_device = OpenDevice(
        name, params, [self](std::uint8_t* data, std::size_t) { self->OnPeriod(data); }, &why);
    if (ring->m_device == nullptr) {
        return nullptr;
    }
    return ring;
}

bool BufferRingDevice::Give(std::size_t index) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (index >= m_buffers.size() || m_isGiven[index]) {
        return false;
    }
    m_isGiven[index] = true;
    m_given.push_back(index);
    return true;
}

bool BufferRingDevice::Start() {
    if (m_device->IsStarted()) {
        return true;
    }
    m_playing = kNone;
    return m_device->Start();
}

void BufferRingDevice::Stop() {
    m_device->Stop();
    std::lock_guard<std::mutex> lock(m_lock);
    m_given.clear();
    m_isGiven.assign(m_isGiven.size(), false);
    m_playing = kNone;
}

std::size_t BufferRingDevice::TakeNext() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_given.empty()) {
        return kNone;
    }
    const std::size_t next = m_given.front();
    m_given.pop_front();
    return next;
}

void BufferRingDevice::HandBack(std::size_t buffer) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_isGiven[buffer] = false;
    }
    m_done(buffer);
}

void BufferRingDevice::OnPeriod(std::uint8_t* data) {
    const std::size_t bytes = m_buffers.front().size();
    if (m_direction == Direction::Capture) {
        const std::size_t filled = TakeNext();
        if (filled != kNone) {
            std::memcpy(m_buffers[filled].data(), data, bytes);
            HandBack(filled);
        }
        return;
    }
    // The device asks for the next period once the one before has been played.
    if (m_playing != kNone) {
        const std::size_t played = m_playing;
        m_playing = kNone;
        HandBack(played);
    }
    m_playing = TakeNext();
    if (m_playing == kNone) {
        std::memset(data, m_bitsPerSample == 8 ? 0x80 : 0, bytes);
    } else {
        std::memcpy(data, m_buffers[m_playing].data(), bytes);
    }
}

}  // namespace ztr::audio
