// RIFF/WAVE files of uncompressed PCM: CWaveFile reads them (header parsing, whole-frame reads
// with optional wrap-around, seeks in frames, an optional read cache), and the writer's 44-byte
// header is made here so that both sides share one layout. All integers in the file are
// little-endian. Samples stay PCM here; the sound buffer converts them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/system_file.h"
#include "platform/types.h"

// The in-memory PCM format record the sound buffer's conversions take: format tag, channels,
// samples per second, average bytes per second, block alignment, bits per sample, extra size
// (always 0), packed as the platform lays it out.
#pragma pack(push, 1)
struct WaveFormatRecord {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WaveFormatRecord) == 18);

inline constexpr WORD kWaveFormatPcm = 1;
inline constexpr DWORD kWaveHeaderSize = 44;
inline constexpr DWORD kRiffSizeOffset = 4;
inline constexpr DWORD kDataSizeOffset = 40;

// A PCM record for channels × bits at rate (block alignment bits × channels / 8).
WaveFormatRecord MakePcmFormat(WORD channels, DWORD rate, WORD bitsPerSample);
// The header the writer puts first: "RIFF", RIFF size, "WAVE", a 16-byte "fmt " chunk, "data" and
// the data size. While a file is being written its sizes are 4 and 0; at the end 36 + data bytes
// and the data bytes.
std::array<BYTE, kWaveHeaderSize> MakeWaveHeader(const WaveFormatRecord& format, DWORD riffSize,
                                                 DWORD dataSize);

// What a reader takes from outside: up to 64 channels of 8 or 16 bits, at up to 768 kHz. The
// bounds keep a buffer of a damaged header's making within memory.
inline constexpr WORD kMostWaveChannels = 64;
inline constexpr DWORD kMostWaveRate = 768000;
// Why `format` cannot be read (every field is checked against the others: the block alignment is
// one sample of each channel), or null for a readable PCM format.
const char* PcmFormatDamage(const WaveFormatRecord& format);
// Whether `bytes` of PCM hold `frames` whole frames of `format`, as the sound buffer's conversion
// reads them (channels x bytes per sample each): the check before any conversion.
bool PcmHoldsFrames(const WaveFormatRecord& format, std::size_t bytes, DWORD frames);

// The RIFF and data sizes are 32-bit: the data a file can hold, 36 bytes short of 4 GiB.
inline constexpr DWORD kMostWaveDataBytes = 0xFFFFFFFFu - 36;
// Of `bytes` more bytes of whole frames for a file holding `written` data bytes, those that still
// fit in whole frames of `blockAlign` bytes within `most` data bytes.
DWORD WaveBytesThatFit(DWORD written, DWORD bytes, WORD blockAlign,
                       DWORD most = kMostWaveDataBytes);

class CWaveFile {
public:
    CWaveFile() = default;
    ~CWaveFile() { Close(); }
    CWaveFile(const CWaveFile&) = delete;
    CWaveFile& operator=(const CWaveFile&) = delete;

    // True when the file is ready to read at frame 0; false leaves the object closed, with
    // Error() saying why.
    bool Open(const std::string& fileName, DWORD cacheBytes);
    bool Close();
    // Up to `frames` whole frames into buffer (frames × block alignment bytes); with loop, a read
    // that reaches the end of the data goes on from the first frame until the request is filled.
    // Without a cache a read that starts at the end of the data fails; with one it gives 0 frames.
    bool Read(BYTE* buffer, DWORD frames, DWORD* framesRead, bool loop);
    bool SeekToFrame(DWORD frame);
    bool SeekForward(DWORD frames, bool wrap);
    bool SeekBackward(DWORD frames, bool wrap);

    DWORD GetPosition() const {
        return m_blockAlign != 0 ? (m_position - m_dataStart) / m_blockAlign : 0;
    }
    DWORD GetLength() const { return m_blockAlign != 0 ? m_dataSize / m_blockAlign : 0; }
    DWORD GetBeginFrame() const { return m_beginFrame; }
    DWORD GetEndFrame() const { return m_endFrame; }
    bool IsOpen() const { return m_open; }
    const WaveFormatRecord* GetFormat() const { return m_open ? &m_format : nullptr; }
    WORD GetChannels() const { return m_format.nChannels; }
    WORD GetBitsPerSample() const { return m_format.wBitsPerSample; }
    DWORD GetSamplingRate() const { return m_format.nSamplesPerSec; }
    WORD GetBlockAlign() const { return m_blockAlign; }
    DWORD GetDataSize() const { return m_dataSize; }
    // Why the last Open failed ("" after a success).
    const std::string& Error() const { return m_error; }

private:
    bool Fail(const char* why);
    bool ReadExactly(void* buffer, DWORD size);
    bool Skip(DWORD size);
    // The next chunk called `id` (skipping the others, with their pad bytes); its body size.
    bool FindChunk(const char* id, DWORD* size);
    bool CopyThroughCache(BYTE* destination, DWORD wanted, DWORD* got);
    bool MoveTo(DWORD offset);

    ztr::CSystemFile m_file;
    WaveFormatRecord m_format{};
    DWORD m_fileSize = 0;
    DWORD m_offset = 0;  // the file pointer while parsing
    DWORD m_dataSize = 0;
    DWORD m_dataStart = 0;
    DWORD m_position = 0;
    DWORD m_cacheSize = 0;
    DWORD m_cacheStart = 0;
    std::vector<BYTE> m_cache;
    WORD m_blockAlign = 0;
    DWORD m_beginFrame = 0;
    DWORD m_endFrame = 0;
    bool m_open = false;
    std::string m_error;
};
