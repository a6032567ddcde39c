#include "looping_play_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ztr::dsound {

namespace {

double GainOf(int hundredthsOfDb) {
    return std::pow(10.0, hundredthsOfDb / 2000.0);
}

std::uint8_t Scale8(std::uint8_t sample, double gain) {
    const long v = std::lround((sample - 128) * gain) + 128;
    return static_cast<std::uint8_t>(std::clamp(v, 0L, 255L));
}

void Scale16(const std::uint8_t* in, std::uint8_t* out, double gain) {
    std::int16_t s = 0;
    std::memcpy(&s, in, 2);
    const long v = std::clamp(std::lround(s * gain), -32768L, 32767L);
    s = static_cast<std::int16_t>(v);
    std::memcpy(out, &s, 2);
}

}  // namespace

LoopingPlayBuffer::LoopingPlayBuffer(const ztr::audio::PcmFormat& format, std::size_t parts,
                                     std::size_t partFrames, PlayedCallback played)
    : m_format(format),
      m_parts(parts),
      m_partFrames(partFrames),
      m_frames(parts * partFrames),
      m_played(std::move(played)),
      m_bytes(m_frames * format.BytesPerFrame(), format.bitsPerSample == 8 ? 0x80 : 0) {}

void LoopingPlayBuffer::Rewind() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_position = 0;
}

LoopingPlayBuffer::Gains LoopingPlayBuffer::CurrentGains() const {
    const double volume = GainOf(m_volume);
    const int pan = m_pan;
    if (m_format.channels < 2) {
        return {volume, volume};
    }
    return {volume * (pan > 0 ? GainOf(-pan) : 1.0), volume * (pan < 0 ? GainOf(pan) : 1.0)};
}

void LoopingPlayBuffer::Render(std::uint8_t* out, std::size_t frames) {
    std::lock_guard<std::mutex> guard(m_lock);
    const Gains gains = CurrentGains();
    const unsigned rate = m_rate;
    const double step = rate == 0 ? 1.0 : static_cast<double>(rate) / m_format.rate;
    const bool whole = m_position == std::floor(m_position);
    if (gains.left == 1.0 && gains.right == 1.0 && step == 1.0 && whole) {
        Copy(out, frames);
    } else if (step == 1.0 && whole && m_format.bitsPerSample == 16) {
        Scale(out, frames, gains);
    } else {
        Resample(out, frames, gains, step);
    }
}

void LoopingPlayBuffer::Copy(std::uint8_t* out, std::size_t frames) {
    const std::size_t frameBytes = m_format.BytesPerFrame();
    while (frames > 0) {
        const auto at = static_cast<std::size_t>(m_position);
        const std::size_t run = std::min(frames, m_partFrames - at % m_partFrames);
        std::memcpy(out, m_bytes.data() + at * frameBytes, run * frameBytes);
        out += run * frameBytes;
        frames -= run;
        m_position = static_cast<double>((at + run) % m_frames);
        TellPartsLeft(at, run);
    }
}

void LoopingPlayBuffer::Scale(std::uint8_t* out, std::size_t frames, Gains gains) {
    const std::size_t channels = m_format.channels;
    const double gain[2] = {gains.left, gains.right};
    while (frames > 0) {
        const auto at = static_cast<std::size_t>(m_position);
        const std::size_t run = std::min(frames, m_partFrames - at % m_partFrames);
        const std::uint8_t* in = m_bytes.data() + at * channels * 2;
        for (std::size_t f = 0; f < run; ++f) {
            for (std::size_t c = 0; c < channels; ++c) {
                const std::size_t at2 = 2 * (f * channels + c);
                Scale16(in + at2, out + at2, gain[c]);
            }
        }
        out += run * channels * 2;
        frames -= run;
        m_position = static_cast<double>((at + run) % m_frames);
        TellPartsLeft(at, run);
    }
}

void LoopingPlayBuffer::Resample(std::uint8_t* out, std::size_t frames, Gains gains, double step) {
    const std::size_t frameBytes = m_format.BytesPerFrame();
    const std::size_t sampleBytes = m_format.bitsPerSample / 8;
    for (std::size_t f = 0; f < frames; ++f, out += frameBytes) {
        const auto at = static_cast<std::size_t>(m_position);
        const std::uint8_t* in = m_bytes.data() + at * frameBytes;
        for (unsigned c = 0; c < m_format.channels; ++c) {
            const double gain = c == 0 ? gains.left : gains.right;
            if (sampleBytes == 1) {
                out[c] = Scale8(in[c], gain);
            } else {
                Scale16(in + 2 * c, out + 2 * c, gain);
            }
        }
        const double next = m_position + step;
        const auto reached = static_cast<std::size_t>(next);
        m_position = reached < m_frames ? next : std::fmod(next, static_cast<double>(m_frames));
        if (reached / m_partFrames != at / m_partFrames) {
            TellPartsLeft(at, reached - at);
        }
    }
}

void LoopingPlayBuffer::TellPartsLeft(std::size_t before, std::size_t advanced) {
    const std::size_t left = (before % m_partFrames + advanced) / m_partFrames;
    for (std::size_t k = 0; k < left; ++k) {
        m_played((before / m_partFrames + k) % m_parts);
    }
}

}  // namespace ztr::dsound
