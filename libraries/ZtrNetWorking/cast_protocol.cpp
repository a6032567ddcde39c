#include "cast_protocol.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "zontara/datatypes/le_codec.h"

namespace ztr::cast {

Writer& Writer::U8(BYTE v) {
    m_body.push_back(v);
    return *this;
}

Writer& Writer::U32(DWORD v) {
    BYTE b[4];
    le::StoreU32(b, v);
    m_body.insert(m_body.end(), b, b + 4);
    return *this;
}

Writer& Writer::Text(const std::string& text) {
    return Block(reinterpret_cast<const BYTE*>(text.data()), text.size());
}

Writer& Writer::Block(const BYTE* bytes, std::size_t size) {
    U32(static_cast<DWORD>(size));
    if (size != 0) {
        m_body.insert(m_body.end(), bytes, bytes + size);
    }
    return *this;
}

Writer& Writer::Guid(REFGUID guid) {
    BYTE b[le::kGuidSize];
    le::StoreGuid(b, guid);
    m_body.insert(m_body.end(), b, b + sizeof b);
    return *this;
}

Writer& Writer::Append(const Writer& other) {
    m_body.insert(m_body.end(), other.m_body.begin(), other.m_body.end());
    return *this;
}

Bytes Writer::Frame() const {
    // Made at its whole size at once: no reallocation, which also keeps GCC 12 from misreading
    // the copy behind a four-byte vector as out of bounds.
    Bytes frame(4 + m_body.size());
    le::StoreU32(frame.data(), static_cast<DWORD>(m_body.size()));
    std::copy(m_body.begin(), m_body.end(), frame.begin() + 4);
    return frame;
}

bool Reader::Take(std::size_t n, const BYTE** bytes) {
    if (!m_ok || static_cast<std::size_t>(m_end - m_at) < n) {
        m_ok = false;
        return false;
    }
    *bytes = m_at;
    m_at += n;
    return true;
}

BYTE Reader::U8() {
    const BYTE* p = nullptr;
    return Take(1, &p) ? *p : 0;
}

DWORD Reader::U32() {
    const BYTE* p = nullptr;
    return Take(4, &p) ? le::LoadU32(p) : 0;
}

std::string Reader::Text() {
    const DWORD size = U32();
    const BYTE* p = nullptr;
    if (size > kMostName || !Take(size, &p)) {
        m_ok = false;
        return {};
    }
    return std::string(reinterpret_cast<const char*>(p), size);
}

Bytes Reader::Block() {
    const DWORD size = U32();
    const BYTE* p = nullptr;
    if (!Take(size, &p)) {
        return {};
    }
    return Bytes(p, p + size);
}

GUID Reader::Guid() {
    const BYTE* p = nullptr;
    return Take(le::kGuidSize, &p) ? le::LoadGuid(p) : GUID{};
}

namespace {

bool ReadAll(int fd, BYTE* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::recv(fd, bytes, size, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<Bytes> ReadFrame(int fd) {
    BYTE length[4];
    if (!ReadAll(fd, length, sizeof length)) {
        return std::nullopt;
    }
    const DWORD size = le::LoadU32(length);
    if (size > kMostFrame) {
        return std::nullopt;
    }
    // Grown as the bytes arrive: a length alone cannot make the reader hold a large buffer.
    Bytes body;
    std::size_t have = 0;
    while (have < size) {
        body.resize(std::min<std::size_t>(size, std::max<std::size_t>(2 * have, 65536)));
        if (!ReadAll(fd, body.data() + have, body.size() - have)) {
            return std::nullopt;
        }
        have = body.size();
    }
    return body;
}

bool WriteFrame(int fd, const Bytes& frame) {
    std::size_t at = 0;
    while (at < frame.size()) {
        const ssize_t n = ::send(fd, frame.data() + at, frame.size() - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        at += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace ztr::cast
