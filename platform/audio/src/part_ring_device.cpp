#include "platform/audio/part_ring_device.h"

#include <algorithm>
#include <cstring>

namespace ztr::audio {

PartRingDevice::PartRingDevice(const OpenParams& params, std::size_t parts, PartCallback filled)
    : m_parts(parts),
      m_partBytes(params.periodFrames * params.format.BytesPerFrame()),
      m_silence(params.format.bitsPerSample == 8 ? 0x80 : 0),
      m_filled(std::move(filled)),
      m_ring(parts * m_partBytes, m_silence) {}

PartRingDevice::~PartRingDevice() {
    if (m_device != nullptr) {
        m_device->Stop();
    }
}

std::unique_ptr<PartRingDevice> PartRingDevice::Open(const std::string& name,
                                                     const OpenParams& params, std::size_t parts,
                                                     PartCallback filled, std::string* error) {
    std::string ignored;
    std::string& why = error != nullptr ? *error : ignored;
    if (params.direction != Direction::Capture) {
        why = "a ring of parts only captures";
        return nullptr;
    }
    if (parts < 2 || !filled) {
        why = "a ring needs at least 2 parts and a call-back";
        return nullptr;
    }
    std::unique_ptr<PartRingDevice> ring(new PartRingDevice(params, parts, std::move(filled)));
    PartRingDevice* self = ring.get();
    ring->m_device = OpenDevice(
        name, params, [self](std::uint8_t* data, std::size_t) { self->OnPeriod(data); }, &why);
    if (ring->m_device == nullptr) {
        return nullptr;
    }
    return ring;
}

bool PartRingDevice::Start() {
    if (m_device->IsStarted()) {
        return true;
    }
    m_next = 0;
    std::fill(m_ring.begin(), m_ring.end(), m_silence);
    return m_device->Start();
}

void PartRingDevice::Stop() {
    m_device->Stop();
}

void PartRingDevice::OnPeriod(const std::uint8_t* data) {
    const std::size_t part = m_next;
    std::memcpy(m_ring.data() + part * m_partBytes, data, m_partBytes);
    m_next = (part + 1) % m_parts;
    m_filled(part);
}

}  // namespace ztr::audio
