#include "platform/audio/period_ring.h"

#include <cstring>

namespace ztr::audio {

PeriodRing::PeriodRing(std::size_t buffers, std::size_t bytesPerBuffer)
    : m_buffers(buffers), m_bytes(bytesPerBuffer), m_data(buffers * bytesPerBuffer) {}

bool PeriodRing::Put(const std::uint8_t* period) {
    if (m_filled.load(std::memory_order_acquire) >= m_buffers) {
        return false;
    }
    std::memcpy(m_data.data() + m_write * m_bytes, period, m_bytes);
    m_write = (m_write + 1) % m_buffers;
    m_filled.fetch_add(1, std::memory_order_release);
    return true;
}

const std::uint8_t* PeriodRing::Oldest() const {
    return m_filled.load(std::memory_order_acquire) > 0 ? m_data.data() + m_read * m_bytes
                                                        : nullptr;
}

std::size_t PeriodRing::Release() {
    if (m_filled.load(std::memory_order_acquire) == 0) {
        return 0;
    }
    m_read = (m_read + 1) % m_buffers;
    return m_filled.fetch_sub(1, std::memory_order_acq_rel) - 1;
}

void PeriodRing::Reset() {
    m_write = 0;
    m_read = 0;
    m_filled.store(0);
}

}  // namespace ztr::audio
