// The multicast daemon's own small TCP protocol, spoken by the multicast blocks and zontara-castd:
// frames of a 32-bit little-endian length and a body. A request carries a call id, an operation
// and its arguments; its reply the call id, an HRESULT and the results; a push carries a reader id
// and the bytes of a value sent to the reader's group. Every length read from the wire is bounded
// before use: a frame beyond the bound, or one that does not parse, ends the connection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/guid.h"
#include "platform/types.h"

namespace ztr::cast {

using Bytes = std::vector<BYTE>;

inline constexpr int kDefaultPort = 7780;
// A value as the TCP datatype stream bounds it, and room for a group name.
inline constexpr std::size_t kMostFrame = 256u * 1024 * 1024 + 8192;
inline constexpr std::size_t kMostName = 1024;

enum class Kind : BYTE { Request = 1, Reply = 2, Push = 3 };

enum class Op : BYTE {
    ConnectWriter = 1,
    SendData = 2,
    SetGroupCLSID = 3,
    SetGroupInitData = 4,
    DisconnectWriter = 5,
    WaitGroupInitData = 6,
    ConnectReader = 7,
    GetGroupCLSID = 8,
    DisconnectReader = 9,
    GetGroupInitData = 10,
    GetNumWriters = 11,
    GetNumReaders = 12,
    GetNumGroups = 13,
    // What the daemon's status window reads of another machine's groups.
    GetGroupName = 14,
    IsInitDataReady = 15,
    IsDataReady = 16,
};

// Builds a frame body.
class Writer {
public:
    Writer& U8(BYTE v);
    Writer& U32(DWORD v);
    Writer& I32(LONG v) { return U32(static_cast<DWORD>(v)); }
    Writer& Text(const std::string& text);
    Writer& Block(const BYTE* bytes, std::size_t size);
    Writer& Guid(REFGUID guid);
    Writer& Append(const Writer& other);
    // The frame: length, then the body.
    Bytes Frame() const;

private:
    Bytes m_body;
};

// Reads a frame body; every read beyond the end fails and leaves ok() false.
class Reader {
public:
    Reader(const BYTE* bytes, std::size_t size) : m_at(bytes), m_end(bytes + size) {}
    BYTE U8();
    DWORD U32();
    LONG I32() { return static_cast<LONG>(U32()); }
    std::string Text();
    Bytes Block();
    GUID Guid();
    bool ok() const { return m_ok; }
    bool AtEnd() const { return m_at == m_end; }

private:
    bool Take(std::size_t n, const BYTE** bytes);
    const BYTE* m_at;
    const BYTE* m_end;
    bool m_ok = true;
};

// Reads one whole frame's body from a blocking socket; nothing on a closed or failed socket or a
// length beyond kMostFrame.
std::optional<Bytes> ReadFrame(int fd);
// Writes a whole frame; false on a failed socket.
bool WriteFrame(int fd, const Bytes& frame);

}  // namespace ztr::cast
