// The fixed ring of buffers: the client owns a fixed set of period buffers and gives them to the
// device one at a time, in the order it wants them used. Each period the device takes the oldest
// buffer given: capture fills it, playback plays it; then the done call-back hands it back, on
// the device thread (for playback once the period has been played). With no buffer given, the
// period captured is lost and the period played is silence: a client that never wants the device
// to run dry keeps one buffer given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace ztr::audio {

class BufferRingDevice {
public:
    // May call Give (the device takes the buffers it is given there in the same period).
    using DoneCallback = std::function<void(std::size_t buffer)>;

    // NULL, with *error set, as OpenDevice; every buffer is silence at first.
    static std::unique_ptr<BufferRingDevice> Open(const std::string& name, const OpenParams& params,
                                                  std::size_t buffers, DoneCallback done,
                                                  std::string* error);
    ~BufferRingDevice();

    std::size_t Buffers() const { return m_buffers.size(); }
    // periodFrames × BytesPerFrame() bytes; the client's to read or write while not given.
    std::uint8_t* Buffer(std::size_t index) { return m_buffers[index].data(); }
    // Queued behind the buffers given before; false when out of range or already given.
    bool Give(std::size_t index);
    bool Start();
    // Once it returns, every buffer is the client's again, without a done call-back.
    void Stop();
    std::string Error() const { return m_device->Error(); }

private:
    BufferRingDevice(const OpenParams& params, std::size_t buffers, DoneCallback done);
    void OnPeriod(std::uint8_t* data);
    // The given buffer the device takes next, or `kNone`.
    std::size_t TakeNext();
    void HandBack(std::size_t buffer);

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    Direction m_direction;
    unsigned m_bitsPerSample;
    DoneCallback m_done;
    std::vector<std::vector<std::uint8_t>> m_buffers;
    std::mutex m_lock;
    std::deque<std::size_t> m_given;
    std::vector<bool> m_isGiven;
    std::size_t m_playing = kNone;  // device thread only
    std::unique_ptr<Device> m_device;
};

}  // namespace ztr::audio
