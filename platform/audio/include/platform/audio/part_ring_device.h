// The ring of parts: a capture device records into one looping buffer cut into parts of a period
// each, part 0 first and back to part 0 after the last. Once a part is filled the call-back gets
// its index on the device thread; the part then stays as recorded until the device comes round
// to it again, `parts` − 1 periods later, so the client reads it at its own pace within that time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace ztr::audio {

class PartRingDevice {
public:
    using PartCallback = std::function<void(std::size_t part)>;

    // NULL, with *error set, as OpenDevice, or for a playback direction or fewer than 2 parts.
    static std::unique_ptr<PartRingDevice> Open(const std::string& name, const OpenParams& params,
                                                std::size_t parts, PartCallback filled,
                                                std::string* error);
    ~PartRingDevice();

    std::size_t Parts() const { return m_parts; }
    std::size_t PartBytes() const { return m_partBytes; }
    const std::uint8_t* Part(std::size_t part) const { return m_ring.data() + part * m_partBytes; }
    // Recording starts again at part 0 over a silent ring.
    bool Start();
    void Stop();
    std::string Error() const { return m_device->Error(); }

private:
    PartRingDevice(const OpenParams& params, std::size_t parts, PartCallback filled);
    void OnPeriod(const std::uint8_t* data);

    std::size_t m_parts;
    std::size_t m_partBytes;
    std::uint8_t m_silence;
    PartCallback m_filled;
    std::vector<std::uint8_t> m_ring;
    std::size_t m_next = 0;  // device thread only while started
    std::unique_ptr<Device> m_device;
};

}  // namespace ztr::audio
