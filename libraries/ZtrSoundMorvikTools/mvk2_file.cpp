#include "mvk2_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/system_file.h"
#include "zontara/datatypes/le_codec.h"

namespace {

constexpr float kPhaseRule = 0.0031415927f;  // 2 pi / 1000 / 2: trapezoid over a hop in ms

void LoadFloats(const std::uint8_t* at, std::size_t n, float* out) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = ztr::le::LoadF32(at + 4 * i);
    }
}

}  // namespace

bool ReadMvk2Header(const std::uint8_t* data, std::uint64_t available, CMvk2Header* header,
                    std::uint64_t* bodyBytes) {
    header->frameCount = ztr::le::LoadU32(data);
    header->phaseFlag = ztr::le::LoadU32(data + 4);
    header->numPartials = ztr::le::LoadU32(data + 8);
    header->hopMs = ztr::le::LoadF32(data + 12);
    if (header->frameCount == 0 || header->numPartials == 0) {
        return false;
    }
    // Checked in 64 bits against what is there before anything is allocated: a header cannot
    // announce more values than the file holds.
    const std::uint64_t perFrame =
        std::uint64_t{header->numPartials} * (header->phaseFlag != 0 ? 3u : 2u) * 4u;
    if (header->frameCount > available / perFrame) {
        return false;
    }
    *bodyBytes = perFrame * header->frameCount;
    return true;
}

bool ParseMvk2(const std::uint8_t* data, std::size_t size, CMvk2Tracks* tracks) {
    if (data == nullptr || size < kMvk2HeaderSize) {
        return false;
    }
    CMvk2Header header;
    std::uint64_t bodyBytes = 0;
    if (!ReadMvk2Header(data, size - kMvk2HeaderSize, &header, &bodyBytes)) {
        return false;
    }
    const std::size_t n = header.numPartials;
    const std::size_t values = std::size_t{header.frameCount} * n;
    tracks->header = header;
    tracks->frequencies.assign(values, 0.0f);
    tracks->amplitudes.assign(values, 0.0f);
    tracks->phases.assign(values, 0.0f);
    const std::uint8_t* at = data + kMvk2HeaderSize;
    for (std::size_t f = 0; f < header.frameCount; ++f) {
        LoadFloats(at, n, tracks->frequencies.data() + f * n);
        at += 4 * n;
        LoadFloats(at, n, tracks->amplitudes.data() + f * n);
        at += 4 * n;
        if (header.phaseFlag != 0) {
            LoadFloats(at, n, tracks->phases.data() + f * n);
            at += 4 * n;
        } else if (f > 0) {
            const float* before = tracks->frequencies.data() + (f - 1) * n;
            const float* now = tracks->frequencies.data() + f * n;
            const float* last = tracks->phases.data() + (f - 1) * n;
            float* phase = tracks->phases.data() + f * n;
            for (std::size_t j = 0; j < n; ++j) {
                phase[j] = last[j] + header.hopMs * (before[j] + now[j]) * kPhaseRule;
            }
        }
    }
    return true;
}

bool ReadMvk2File(const std::string& path, CMvk2Tracks* tracks) {
    // A regular file only, opened without waiting: a pipe or a device named as the file is
    // refused at once, and no more is read than the header announces.
    ztr::CSystemFile file;
    std::uint8_t head[kMvk2HeaderSize];
    if (!file.Open(path, ztr::kOpenRead, "partial analysis file") ||
        !file.ReadExactly(head, sizeof head)) {
        return false;
    }
    const long long size = file.GetSize();
    CMvk2Header header;
    std::uint64_t bodyBytes = 0;
    if (size < static_cast<long long>(kMvk2HeaderSize) ||
        !ReadMvk2Header(head, static_cast<std::uint64_t>(size) - kMvk2HeaderSize, &header,
                        &bodyBytes)) {
        return false;
    }
    std::vector<std::uint8_t> bytes(kMvk2HeaderSize + bodyBytes);
    std::memcpy(bytes.data(), head, sizeof head);
    if (!file.ReadExactly(bytes.data() + kMvk2HeaderSize, bodyBytes)) {
        return false;
    }
    return ParseMvk2(bytes.data(), bytes.size(), tracks);
}

bool CMvk2Writer::Open(const std::string& path, std::uint32_t numPartials, float hopMs) {
    m_failed = false;
    m_error.clear();
    m_written = 0;
    if (!m_file.Open(path, ztr::kOpenReplace | ztr::kOpenAnyKind, "partial analysis file")) {
        m_error = m_file.GetError();
        return false;
    }
    m_numPartials = numPartials;
    m_scratch.assign(std::size_t{numPartials} * 4 * 3, 0);
    std::uint8_t header[kMvk2HeaderSize];
    ztr::le::StoreU32(header, 0);
    ztr::le::StoreU32(header + 4, 1);
    ztr::le::StoreU32(header + 8, numPartials);
    ztr::le::StoreU32(header + 12, std::bit_cast<std::uint32_t>(hopMs));
    if (!m_file.Write(header, sizeof header)) {
        Fail();
    }
    return true;
}

void CMvk2Writer::StoreFloats(const float* values, std::uint8_t* at) const {
    for (std::size_t i = 0; i < m_numPartials; ++i) {
        ztr::le::StoreU32(at + 4 * i, std::bit_cast<std::uint32_t>(values[i]));
    }
}

void CMvk2Writer::Fail() {
    m_failed = true;
    m_error = m_file.GetError();
}

void CMvk2Writer::AppendFrame(const float* frequencies, const float* amplitudes,
                              const float* phases) {
    if (!m_file.IsOpen() || m_failed) {
        return;
    }
    const std::size_t part = std::size_t{m_numPartials} * 4;
    StoreFloats(frequencies, m_scratch.data());
    StoreFloats(amplitudes, m_scratch.data() + part);
    StoreFloats(phases, m_scratch.data() + 2 * part);
    const long long before = m_file.GetSize();
    if (m_file.Write(m_scratch.data(), m_scratch.size())) {
        ++m_written;
        return;
    }
    Fail();
    if (before >= 0 && m_file.GetSize() > before) {
        m_file.Truncate(before);
    }
}

bool CMvk2Writer::Close(std::uint32_t frameCount) {
    if (!m_file.IsOpen()) {
        return false;
    }
    std::uint8_t count[4];
    ztr::le::StoreU32(count, std::min(frameCount, m_written));
    bool written = m_file.WriteAt(0, count, sizeof count);
    if (!written && !m_failed) {
        Fail();
    }
    written = m_file.Close() && written;
    return written && !m_failed;
}
