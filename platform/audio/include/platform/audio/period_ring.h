// A fixed ring of period buffers between a capture device's thread and one client: the device
// fills the next free buffer each period, the client reads the filled ones in order and gives
// each back. When every buffer is filled and none given back, the device's periods are lost (a
// sound card with no buffer to fill drops them too). For the blocks that own a ring of wave
// buffers rather than a device server.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ztr::audio {

class PeriodRing {
public:
    PeriodRing(std::size_t buffers, std::size_t bytesPerBuffer);

    // Device thread: a copy of the period into the next free buffer; false when none is free.
    bool Put(const std::uint8_t* period);
    // Client: the oldest filled buffer, or NULL; stays the client's until Release.
    const std::uint8_t* Oldest() const;
    // Client: gives the oldest filled buffer back; the filled count after it.
    std::size_t Release();
    std::size_t Filled() const { return m_filled.load(); }
    // Both sides idle (the device stopped): every buffer free again.
    void Reset();

private:
    std::size_t m_buffers;
    std::size_t m_bytes;
    std::vector<std::uint8_t> m_data;
    std::size_t m_write = 0;  // device thread only
    std::size_t m_read = 0;   // client only
    std::atomic<std::size_t> m_filled{0};
};

}  // namespace ztr::audio
