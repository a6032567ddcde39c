#include "sound_test_support.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "temp_folder.h"
#include "zontara/datatypes/le_codec.h"

namespace soundtest {

using dttest::AppendU16;
using dttest::AppendU32;

Bytes SoundInitData(DWORD channels, DWORD samples, DWORD frequency) {
    Bytes b;
    AppendU32(b, channels);
    AppendU32(b, samples);
    AppendU32(b, frequency);
    return b;
}

Bytes ClockInitData(ULONGLONG periodMicroseconds) {
    Bytes b;
    dttest::AppendU64(b, periodMicroseconds);
    return b;
}

std::vector<float> ChannelOf(const Bytes& serialized, DWORD samples, DWORD channel) {
    std::vector<float> out(samples);
    const std::size_t start = static_cast<std::size_t>(channel) * samples * 4;
    for (DWORD i = 0; i < samples && start + 4 * i + 4 <= serialized.size(); ++i) {
        out[i] = ztr::le::LoadF32(serialized.data() + start + 4 * i);
    }
    return out;
}

std::string TempPath(const std::string& name) {
    return (tempfolder::OwnTempFolder("ztr-sound-test") / name).string();
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

WavBuilder& WavBuilder::Riff(DWORD size) {
    m_bytes.insert(m_bytes.end(), {'R', 'I', 'F', 'F'});
    AppendU32(m_bytes, size);
    m_bytes.insert(m_bytes.end(), {'W', 'A', 'V', 'E'});
    m_fixRiffSize = size == 0xFFFFFFFF;
    return *this;
}

WavBuilder& WavBuilder::Chunk(const char* id, const Bytes& body, bool pad) {
    m_bytes.insert(m_bytes.end(), id, id + 4);
    AppendU32(m_bytes, static_cast<DWORD>(body.size()));
    m_bytes.insert(m_bytes.end(), body.begin(), body.end());
    if (pad && body.size() % 2 != 0) {
        m_bytes.push_back(0);
    }
    return *this;
}

WavBuilder& WavBuilder::Chunk(const char* id, DWORD declaredSize, const Bytes& body) {
    m_bytes.insert(m_bytes.end(), id, id + 4);
    AppendU32(m_bytes, declaredSize);
    m_bytes.insert(m_bytes.end(), body.begin(), body.end());
    return *this;
}

WavBuilder& WavBuilder::Format(WORD tag, WORD channels, DWORD rate, WORD bits, DWORD extraBytes) {
    Bytes body;
    const auto align = static_cast<WORD>(channels * bits / 8);
    AppendU16(body, tag);
    AppendU16(body, channels);
    AppendU32(body, rate);
    AppendU32(body, rate * align);
    AppendU16(body, align);
    AppendU16(body, bits);
    if (extraBytes >= 2) {
        AppendU16(body, static_cast<WORD>(extraBytes - 2));
        body.resize(body.size() + extraBytes - 2, 0);
    }
    return Chunk("fmt ", body);
}

WavBuilder& WavBuilder::Data16(const std::vector<std::int16_t>& samples) {
    Bytes body;
    for (std::int16_t s : samples) {
        AppendU16(body, static_cast<WORD>(s));
    }
    return Chunk("data", body);
}

Bytes WavBuilder::Build() const {
    Bytes out = m_bytes;
    if (m_fixRiffSize) {
        ztr::le::StoreU32(out.data() + 4, static_cast<DWORD>(out.size() - 8));
    }
    return out;
}

std::vector<std::int16_t> Ramp(std::size_t frames) {
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<std::int16_t>(i % 32768);
    }
    return samples;
}

}  // namespace soundtest
