#include "wave_file.h"

#include <algorithm>
#include <cstring>

#include "zontara/datatypes/le_codec.h"

using ztr::le::LoadU16;
using ztr::le::LoadU32;
using ztr::le::StoreU16;
using ztr::le::StoreU32;

WaveFormatRecord MakePcmFormat(WORD channels, DWORD rate, WORD bitsPerSample) {
    const auto align = static_cast<WORD>(bitsPerSample * channels / 8);
    return {kWaveFormatPcm, channels, rate, align * rate, align, bitsPerSample, 0};
}

DWORD WaveBytesThatFit(DWORD written, DWORD bytes, WORD blockAlign, DWORD most) {
    const DWORD room = written < most ? most - written : 0;
    if (bytes <= room) {
        return bytes;
    }
    return blockAlign != 0 ? room - room % blockAlign : 0;
}

std::array<BYTE, kWaveHeaderSize> MakeWaveHeader(const WaveFormatRecord& format, DWORD riffSize,
                                                 DWORD dataSize) {
    std::array<BYTE, kWaveHeaderSize> h{};
    BYTE* p = h.data();
    std::memcpy(p, "RIFF", 4);
    StoreU32(p + kRiffSizeOffset, riffSize);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    StoreU32(p + 16, 16);
    StoreU16(p + 20, format.wFormatTag);
    StoreU16(p + 22, format.nChannels);
    StoreU32(p + 24, format.nSamplesPerSec);
    StoreU32(p + 28, format.nAvgBytesPerSec);
    StoreU16(p + 32, format.nBlockAlign);
    StoreU16(p + 34, format.wBitsPerSample);
    std::memcpy(p + 36, "data", 4);
    StoreU32(p + kDataSizeOffset, dataSize);
    return h;
}

const char* PcmFormatDamage(const WaveFormatRecord& format) {
    if (format.nBlockAlign == 0) {
        return "the block alignment is 0";
    }
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) {
        return "the samples are neither 8 nor 16 bits";
    }
    if (format.nChannels == 0 || format.nChannels > kMostWaveChannels) {
        return "the number of channels is 0 or too large";
    }
    if (static_cast<DWORD>(format.nBlockAlign) * 8 !=
        static_cast<DWORD>(format.nChannels) * format.wBitsPerSample) {
        return "the block alignment is not the size of one sample per channel";
    }
    if (format.nSamplesPerSec == 0 || format.nSamplesPerSec > kMostWaveRate) {
        return "the sampling frequency is 0 or too high";
    }
    return nullptr;
}

bool PcmHoldsFrames(const WaveFormatRecord& format, std::size_t bytes, DWORD frames) {
    const unsigned long long needed =
        static_cast<unsigned long long>(frames) * format.nChannels * (format.wBitsPerSample / 8);
    return PcmFormatDamage(format) == nullptr && needed <= bytes;
}

bool CWaveFile::Close() {
    m_file.Close();
    m_format = {};
    m_fileSize = m_offset = m_dataSize = m_dataStart = m_position = 0;
    m_cacheSize = m_cacheStart = 0;
    m_cache.clear();
    m_cache.shrink_to_fit();
    m_blockAlign = 0;
    m_beginFrame = m_endFrame = 0;
    m_open = false;
    return true;
}

bool CWaveFile::Fail(const char* why) {
    Close();
    m_error = why;
    return false;
}

bool CWaveFile::ReadExactly(void* buffer, DWORD size) {
    if (!m_file.ReadExactly(buffer, size)) {
        return false;
    }
    m_offset += size;
    return true;
}

bool CWaveFile::MoveTo(DWORD offset) {
    if (m_file.Seek(offset) < 0) {
        return false;
    }
    m_offset = offset;
    return true;
}

// A body that runs past the end of the file means the file is cut short: the walk refuses it
// rather than seek into nothing.
bool CWaveFile::Skip(DWORD size) {
    const unsigned long long target = static_cast<unsigned long long>(m_offset) + size;
    return target <= m_fileSize && MoveTo(static_cast<DWORD>(target));
}

bool CWaveFile::FindChunk(const char* id, DWORD* size) {
    for (;;) {
        BYTE header[8];
        if (!ReadExactly(header, sizeof header)) {
            return false;
        }
        const DWORD body = LoadU32(header + 4);
        if (std::memcmp(header, id, 4) == 0) {
            *size = body;
            return true;
        }
        // RIFF keeps chunks on even offsets: an odd body is followed by a pad byte.
        if (!Skip(body) || ((body & 1) != 0 && !Skip(1))) {
            return false;
        }
    }
}

bool CWaveFile::Open(const std::string& fileName, DWORD cacheBytes) {
    Close();
    m_error.clear();
    if (!m_file.Open(fileName, ztr::kOpenRead)) {
        return Fail(m_file.IsWrongKind() ? "not a regular file" : "the file cannot be opened");
    }
    m_file.AdviseSequential();
    const long long size = m_file.GetSize();
    if (size < 0) {
        return Fail("the file cannot be opened");
    }
    m_fileSize = static_cast<DWORD>(std::min<long long>(size, 0xFFFFFFFF));
    BYTE riff[12];
    if (!ReadExactly(riff, sizeof riff)) {
        return Fail("the file is shorter than a RIFF header");
    }
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return Fail("not a RIFF/WAVE file");
    }
    if (LoadU32(riff + 4) < 4) {
        return Fail("the RIFF size is below 4");
    }
    DWORD formatSize = 0;
    if (!FindChunk("fmt ", &formatSize)) {
        return Fail("no \"fmt \" chunk");
    }
    BYTE format[16];
    if (formatSize < 16 || !ReadExactly(format, sizeof format)) {
        return Fail("the \"fmt \" chunk is shorter than 16 bytes");
    }
    m_format = {LoadU16(format),
                LoadU16(format + 2),
                LoadU32(format + 4),
                LoadU32(format + 8),
                LoadU16(format + 12),
                LoadU16(format + 14),
                0};
    if (m_format.wFormatTag != kWaveFormatPcm) {
        return Fail(
            "the samples are not PCM (compressed, float and extensible files are not read)");
    }
    if (const char* damage = PcmFormatDamage(m_format)) {
        return Fail(damage);
    }
    if (!Skip(formatSize - 16) || ((formatSize & 1) != 0 && !Skip(1))) {
        return Fail("the \"fmt \" chunk runs past the end of the file");
    }
    DWORD dataSize = 0;
    if (!FindChunk("data", &dataSize)) {
        return Fail("no \"data\" chunk after \"fmt \"");
    }
    m_dataStart = m_offset;
    // A data chunk that declares more than the file holds (a recording cut short) is read for
    // what is there: the reads never go past the real end of the file.
    m_dataSize = std::min(dataSize, m_fileSize - m_dataStart);
    m_position = m_dataStart;
    m_cacheSize = std::min(cacheBytes, m_dataSize);
    if (m_cacheSize != 0) {
        m_cache.assign(m_cacheSize, 0);
        m_cacheStart = m_dataStart;
        if (!ReadExactly(m_cache.data(), m_cacheSize)) {
            return Fail("the data cannot be read");
        }
        MoveTo(m_position);
    }
    m_blockAlign = m_format.nBlockAlign;
    m_beginFrame = 0;
    m_endFrame = GetLength();
    m_open = true;
    return true;
}

bool CWaveFile::CopyThroughCache(BYTE* destination, DWORD wanted, DWORD* got) {
    const DWORD dataEnd = m_dataStart + m_dataSize;
    const DWORD limit = static_cast<DWORD>(std::min<unsigned long long>(
        static_cast<unsigned long long>(m_position) + wanted, dataEnd));
    while (m_position < limit) {
        if (m_position >= m_cacheStart && m_position < m_cacheStart + m_cacheSize) {
            const DWORD n = std::min(m_cacheStart + m_cacheSize - m_position, limit - m_position);
            std::memcpy(destination + *got, m_cache.data() + (m_position - m_cacheStart), n);
            *got += n;
            m_position += n;
            continue;
        }
        // The window refills at the position; near the end of the data only what is left.
        const DWORD fill = std::min(m_cacheSize, dataEnd - m_position);
        if (!MoveTo(m_position) || !ReadExactly(m_cache.data(), fill)) {
            return false;
        }
        m_cacheStart = m_position;
    }
    return true;
}

bool CWaveFile::Read(BYTE* buffer, DWORD frames, DWORD* framesRead, bool loop) {
    if (!m_open || framesRead == nullptr) {
        return false;
    }
    const unsigned long long wantedBytes = static_cast<unsigned long long>(frames) * m_blockAlign;
    if (m_dataSize == 0 || wantedBytes > 0xFFFFFFFFull) {
        *framesRead = 0;
        return m_dataSize == 0;
    }
    const auto wanted = static_cast<DWORD>(wantedBytes);
    const DWORD dataEnd = m_dataStart + m_dataSize;
    DWORD done = 0;
    while (done < wanted) {
        DWORD got = 0;
        if (m_cacheSize != 0) {
            if (!CopyThroughCache(buffer + done, wanted - done, &got)) {
                return false;
            }
        } else {
            const DWORD end = static_cast<DWORD>(std::min<unsigned long long>(
                static_cast<unsigned long long>(m_position) + (wanted - done), dataEnd));
            if (end <= m_position) {
                return false;
            }
            if (!MoveTo(m_position)) {
                return false;
            }
            size_t n = 0;
            if (!m_file.Read(buffer + done, end - m_position, &n)) {
                return false;
            }
            got = static_cast<DWORD>(n);
            m_position = end;
        }
        done += got;
        if (done >= wanted || !loop) {
            break;
        }
        m_position = m_dataStart;
    }
    *framesRead = done / m_blockAlign;
    return true;
}

bool CWaveFile::SeekToFrame(DWORD frame) {
    const unsigned long long bytes = static_cast<unsigned long long>(frame) * m_blockAlign;
    m_position = m_dataStart + static_cast<DWORD>(std::min<unsigned long long>(bytes, m_dataSize));
    if (m_file.IsOpen()) {
        MoveTo(m_position);
    }
    return true;
}

bool CWaveFile::SeekForward(DWORD frames, bool wrap) {
    const DWORD length = GetLength();
    unsigned long long target = static_cast<unsigned long long>(GetPosition()) + frames;
    if (target > length) {
        target = wrap ? target - length : length;
    }
    return SeekToFrame(static_cast<DWORD>(std::min<unsigned long long>(target, 0xFFFFFFFF)));
}

bool CWaveFile::SeekBackward(DWORD frames, bool wrap) {
    const DWORD current = GetPosition();
    DWORD target = 0;
    if (current >= frames) {
        target = current - frames;
    } else if (wrap) {
        target = GetLength() - frames + current;
    }
    return SeekToFrame(target);
}
