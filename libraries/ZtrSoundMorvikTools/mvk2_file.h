// Partial analysis files (".mvk2"): a 16-byte little-endian header (frame count, phase flag,
// number of partials, hop in milliseconds as a float), then per frame N frequencies, N amplitudes
// and, when the phase flag is set, N phases, 4-byte floats with no padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/system_file.h"

inline constexpr std::size_t kMvk2HeaderSize = 16;
inline constexpr const char* kMvk2FileFilter = "mvk2 Files (*.mvk2)|*.mvk2|All Files (*.*)|*.*||";
inline constexpr const char* kMvk2DefaultName = "MvkFile.mvk2";

struct CMvk2Header {
    std::uint32_t frameCount = 0;
    std::uint32_t phaseFlag = 0;
    std::uint32_t numPartials = 0;
    float hopMs = 0.0f;
};

// Every frame of a file, frame after frame, N values each.
struct CMvk2Tracks {
    CMvk2Header header;
    std::vector<float> frequencies;
    std::vector<float> amplitudes;
    std::vector<float> phases;  // read, or made from the frequencies when the file has none

    const float* Frequencies(std::size_t frame) const {
        return frequencies.data() + frame * header.numPartials;
    }
    const float* Amplitudes(std::size_t frame) const {
        return amplitudes.data() + frame * header.numPartials;
    }
    const float* Phases(std::size_t frame) const {
        return phases.data() + frame * header.numPartials;
    }
};

// The header at data, of a file with `available` bytes after it: false when it announces no
// frames, no partials, or more than those bytes hold; else *bodyBytes is the size of its frames.
bool ReadMvk2Header(const std::uint8_t* data, std::uint64_t available, CMvk2Header* header,
                    std::uint64_t* bodyBytes);
// The bytes of a file. False when they cannot hold what the header announces: shorter than the
// header or than its frames x partials, no frames, no partials; extra bytes after the last frame
// are ignored. A file without phases gets them integrated from the frequencies.
bool ParseMvk2(const std::uint8_t* data, std::size_t size, CMvk2Tracks* tracks);
// The file at path: a regular file, of which the header and the frames it announces are read;
// false when it cannot be read or ParseMvk2 refuses it.
bool ReadMvk2File(const std::string& path, CMvk2Tracks* tracks);

// An analysis file being written: the header with frame count 0 at Open, one frame per
// AppendFrame, the count written over the first header word at Close. A frame that the file does
// not take whole (a full disk) is cut off again, and no frame is written after it: the file holds
// the frames before, and Close counts only those.
class CMvk2Writer {
public:
    CMvk2Writer() = default;
    ~CMvk2Writer() = default;
    CMvk2Writer(const CMvk2Writer&) = delete;
    CMvk2Writer& operator=(const CMvk2Writer&) = delete;

    // Replaces an existing file; false when it cannot be opened.
    bool Open(const std::string& path, std::uint32_t numPartials, float hopMs);
    bool IsOpen() const { return m_file.IsOpen(); }
    void AppendFrame(const float* frequencies, const float* amplitudes, const float* phases);
    // Writes the frame count (at most the frames the file took) and closes the file. False when
    // the count could not be written or a write failed before (the file is closed all the same).
    bool Close(std::uint32_t frameCount);
    // Whether a write failed. GetError gives the file and the system's reason of a failed Open
    // or write.
    bool Failed() const { return m_failed; }
    const std::string& GetError() const { return m_error; }

private:
    void StoreFloats(const float* values, std::uint8_t* at) const;
    void Fail();

    ztr::CSystemFile m_file;
    std::uint32_t m_numPartials = 0;
    std::uint32_t m_written = 0;
    bool m_failed = false;
    std::string m_error;
    std::vector<std::uint8_t> m_scratch;
};
