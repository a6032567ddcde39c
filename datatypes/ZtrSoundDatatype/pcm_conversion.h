// Float samples to and from one channel of interleaved PCM frames.
//
// A PCM buffer holds frames of `channels` samples, each 1 byte (8 bits, unsigned, silence 128)
// or 2 bytes (16 bits, signed, little-endian). The functions move `count` samples between a float
// array and PCM channel `channel` of `count` frames; the caller has checked that the channel lies
// within the frame.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace ztr::sound {

// The two fields of a WAVEFORMATEX record the conversion reads.
struct PcmFormat {
    WORD channels;
    WORD bitsPerSample;
};

// Reads nChannels and wBitsPerSample from the WAVEFORMATEX at `waveFormatEx` (an in-memory
// record of the host: wFormatTag, nChannels, nSamplesPerSec, nAvgBytesPerSec, nBlockAlign,
// wBitsPerSample, cbSize).
PcmFormat ReadPcmFormat(const void* waveFormatEx);

// 16 bits: v = s x 32768; 8 bits: v = (s + 1) x 127.5; rounded to nearest (ties to even) and
// limited to the sample range (so 1.0 gives 32767). A NaN sample becomes silence. Each depth
// scales by the factor its reading divides by, so PCM read and written back keeps its bits.
void FloatsToPcm16(const float* samples, std::size_t count, BYTE* pcm, WORD channels, WORD channel);
void FloatsToPcm8(const float* samples, std::size_t count, BYTE* pcm, WORD channels, WORD channel);

// 16 bits: s = v / 32768; 8 bits: s = (v - 127.5) / 127.5.
void Pcm16ToFloats(const BYTE* pcm, WORD channels, WORD channel, std::size_t count, float* samples);
void Pcm8ToFloats(const BYTE* pcm, WORD channels, WORD channel, std::size_t count, float* samples);

}  // namespace ztr::sound
