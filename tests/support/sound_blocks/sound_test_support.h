// What the sound tests share: init data records, the samples a published sound buffer carries,
// WAV files built byte by byte, and temporary file names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generic_host.h"
#include "platform/types.h"

namespace soundtest {

using gentest::Bytes;

Bytes SoundInitData(DWORD channels, DWORD samples, DWORD frequency);
Bytes ClockInitData(ULONGLONG periodMicroseconds);

// Channel `channel` of a serialised sound buffer of `samples` samples per channel.
std::vector<float> ChannelOf(const Bytes& serialized, DWORD samples, DWORD channel);

// A file name in the test's own temporary folder (made once per program).
std::string TempPath(const std::string& name);
void WriteBytes(const std::string& path, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);

// A RIFF/WAVE file built chunk by chunk, so a test shows the layout it feeds the reader.
class WavBuilder {
public:
    WavBuilder& Riff(DWORD size = 0xFFFFFFFF);  // 0xFFFFFFFF: the true size at Build
    WavBuilder& Chunk(const char* id, const Bytes& body, bool pad = true);
    WavBuilder& Chunk(const char* id, DWORD declaredSize, const Bytes& body);
    WavBuilder& Format(WORD tag, WORD channels, DWORD rate, WORD bits, DWORD extraBytes = 0);
    // 16-bit mono or interleaved samples.
    WavBuilder& Data16(const std::vector<std::int16_t>& samples);
    Bytes Build() const;

private:
    Bytes m_bytes;
    bool m_fixRiffSize = false;
};

// `frames` frames of 16-bit mono where frame i holds i (mod 32768).
std::vector<std::int16_t> Ramp(std::size_t frames);

}  // namespace soundtest
