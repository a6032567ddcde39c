// The looping buffer an output block plays from: equal parts of interleaved PCM, played round
// and round by the device thread (Render, once per period) at a volume, a left/right balance and
// a rate that may change while it plays. Leaving a part (its last frame played) calls `played`
// with its index on the device thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/audio/audio_device.h"

namespace ztr::dsound {

class LoopingPlayBuffer {
public:
    using PlayedCallback = std::function<void(std::size_t part)>;

    // Starts silent, at frame 0, at full volume, centred and at the format's own rate.
    LoopingPlayBuffer(const ztr::audio::PcmFormat& format, std::size_t parts,
                      std::size_t partFrames, PlayedCallback played);

    std::size_t Parts() const { return m_parts; }
    std::size_t PartBytes() const { return m_partFrames * m_format.BytesPerFrame(); }
    // A part's bytes: write them while holding Lock(), which Render takes too.
    std::uint8_t* Part(std::size_t part) { return m_bytes.data() + part * PartBytes(); }
    std::mutex& Lock() { return m_lock; }

    // Hundredths of a decibel: volume -10000 (silent) to 0; pan -10000 (right silent) to 10000
    // (left silent). Rate in Hz, 0 for the format's own.
    void SetVolume(int volume) { m_volume = volume; }
    void SetPan(int pan) { m_pan = pan; }
    void SetRate(unsigned rate) { m_rate = rate; }
    // Back to frame 0; only while the device is stopped.
    void Rewind();

    // The device thread: `frames` frames of the device's format (the buffer's own).
    void Render(std::uint8_t* out, std::size_t frames);

private:
    struct Gains {
        double left;
        double right;
    };
    Gains CurrentGains() const;
    void Copy(std::uint8_t* out, std::size_t frames);
    // 16-bit samples at the buffer's own rate, each channel at its gain.
    void Scale(std::uint8_t* out, std::size_t frames, Gains gains);
    void Resample(std::uint8_t* out, std::size_t frames, Gains gains, double step);
    // The position moved on `advanced` frames from frame `before`: tell of every part it left.
    void TellPartsLeft(std::size_t before, std::size_t advanced);

    ztr::audio::PcmFormat m_format;
    std::size_t m_parts;
    std::size_t m_partFrames;
    std::size_t m_frames;
    PlayedCallback m_played;
    std::vector<std::uint8_t> m_bytes;
    std::mutex m_lock;
    double m_position = 0;  // frames; device thread while playing
    std::atomic<int> m_volume{0};
    std::atomic<int> m_pan{0};
    std::atomic<unsigned> m_rate{0};
};

}  // namespace ztr::dsound
