#include "pcm_conversion.h"

#include <cmath>
#include <cstring>

#include "zontara/datatypes/le_codec.h"

namespace ztr::sound {

namespace {

// WAVEFORMATEX: WORD wFormatTag; WORD nChannels; DWORD nSamplesPerSec; DWORD nAvgBytesPerSec;
// WORD nBlockAlign; WORD wBitsPerSample; WORD cbSize. The offsets are the same packed or not.
constexpr std::size_t kChannelsOffset = 2;
constexpr std::size_t kBitsPerSampleOffset = 14;

WORD ReadWord(const void* record, std::size_t offset) {
    WORD value = 0;
    std::memcpy(&value, static_cast<const BYTE*>(record) + offset, sizeof value);
    return value;
}

// Rounds v to the nearest integer within [lo, hi]; NaN gives `silence`.
inline long RoundLimited(float v, float lo, float hi, long silence) {
    if (v >= hi)
        return static_cast<long>(hi);
    if (v <= lo)
        return static_cast<long>(lo);
    if (v != v)
        return silence;
    return std::lrintf(v);
}

}  // namespace

PcmFormat ReadPcmFormat(const void* waveFormatEx) {
    return {ReadWord(waveFormatEx, kChannelsOffset), ReadWord(waveFormatEx, kBitsPerSampleOffset)};
}

void FloatsToPcm16(const float* samples, std::size_t count, BYTE* pcm, WORD channels,
                   WORD channel) {
    const std::size_t stride = 2 * static_cast<std::size_t>(channels);
    BYTE* out = pcm + 2 * static_cast<std::size_t>(channel);
    for (std::size_t i = 0; i < count; ++i, out += stride) {
        const long v = RoundLimited(samples[i] * 32768.0f, -32768.0f, 32767.0f, 0);
        le::StoreU16(out, static_cast<WORD>(static_cast<SHORT>(v)));
    }
}

void FloatsToPcm8(const float* samples, std::size_t count, BYTE* pcm, WORD channels, WORD channel) {
    const std::size_t stride = channels;
    BYTE* out = pcm + channel;
    for (std::size_t i = 0; i < count; ++i, out += stride)
        *out = static_cast<BYTE>(RoundLimited((samples[i] + 1.0f) * 127.5f, 0.0f, 255.0f, 128));
}

void Pcm16ToFloats(const BYTE* pcm, WORD channels, WORD channel, std::size_t count,
                   float* samples) {
    const std::size_t stride = 2 * static_cast<std::size_t>(channels);
    const BYTE* in = pcm + 2 * static_cast<std::size_t>(channel);
    for (std::size_t i = 0; i < count; ++i, in += stride)
        samples[i] = static_cast<float>(static_cast<SHORT>(le::LoadU16(in))) / 32768.0f;
}

void Pcm8ToFloats(const BYTE* pcm, WORD channels, WORD channel, std::size_t count, float* samples) {
    const std::size_t stride = channels;
    const BYTE* in = pcm + channel;
    for (std::size_t i = 0; i < count; ++i, in += stride)
        samples[i] = (static_cast<float>(*in) - 127.5f) / 127.5f;
}

}  // namespace ztr::sound
