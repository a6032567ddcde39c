// The capture blocks' recording: a ring of parts on the audio device layer, one sound buffer
// each, that the block reads in order (one part per wake-up, while the ring still holds it) or
// takes the newest of (on a clock tick). Every part filled signals the block's wake event, when
// it has one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/part_ring_device.h"
#include "platform/types.h"
#include "wave_file.h"
#include "zontara/sdk/block.h"

namespace ztr::dsound {

class CaptureParts {
public:
    // `parts` below 2 records into 2: the ring needs one part to read while the next records.
    // False, with *error set, when the device cannot record that format. `stopped` gets the
    // user's message, on the device's thread, if the device stops by itself.
    bool Open(const std::string& device, const WaveFormatRecord& format, DWORD samples,
              std::size_t parts, HANDLE wake, std::function<void(const std::string&)> stopped,
              std::string* error);
    bool IsOpen() const { return m_ring != nullptr; }
    // Recording starts again at part 0 with nothing to read.
    bool Start();
    void Stop();
    void Close() { m_ring.reset(); }

    // The oldest part not read yet that the ring still holds (NULL: none); signals the wake
    // event again while more wait.
    const std::uint8_t* NextInOrder();
    // The newest part filled (NULL: none yet).
    const std::uint8_t* Newest();

private:
    std::unique_ptr<ztr::audio::PartRingDevice> m_ring;
    HANDLE m_wake = nullptr;
    std::atomic<std::uint64_t> m_filled{0};  // parts filled since Start
    std::uint64_t m_read = 0;                // parts read or skipped since Start
};

// Channel 0 (and 1 when the format is stereo) of `part` into output 0 of `block`; false after
// telling why.
bool DeliverPart(CZtrBlock& block, const WaveFormatRecord& format, const std::uint8_t* part);

}  // namespace ztr::dsound
