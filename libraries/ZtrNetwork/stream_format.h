// The TCP datatype stream on the wire: a 20-byte header (the datatype's class id in Windows' layout
// and the init-data size, little-endian), the init data, then one record per value (a 32-bit
// little-endian size and the serialised payload), sender to receiver only, until the connection
// closes.
//
// CNetStreamReader takes the stream in whatever pieces the socket hands over: the caller receives
// into Space() at most Missing() bytes and commits what it got. Every size read from the wire is
// bounded before anything is allocated for it, so a peer cannot make the receiver allocate without
// limit; a size beyond its bound refuses the stream, and the caller drops the connection.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/guid.h"
#include "platform/types.h"

inline constexpr std::size_t kNetStreamHeaderSize = 20;
inline constexpr std::size_t kNetValueSizeSize = 4;
// Init data are small records (an image's is under a hundred bytes); a larger announcement is
// garbage.
inline constexpr DWORD kNetMostInitDataSize = 64 * 1024;
// Large enough for an uncompressed 4K colour image of floats.
inline constexpr DWORD kNetMostValueSize = 256u * 1024 * 1024;
// Zero bytes kept after the init data: a datatype reads its fixed-size init record whole, so a
// sender announcing fewer bytes than the record holds must not make it read past the buffer.
inline constexpr std::size_t kNetInitDataSlack = 4096;

// The header bytes of a stream of class `clsid` with init data of `initDataSize` bytes.
void EncodeNetStreamHeader(REFCLSID clsid, DWORD initDataSize, BYTE out[kNetStreamHeaderSize]);
void EncodeNetValueSize(DWORD size, BYTE out[kNetValueSizeSize]);

class CNetStreamReader {
public:
    enum class Event { None, HeaderDone, ValueDone, Refused };

    CNetStreamReader();

    // Where the next bytes of the stream go, and how many of the current field fit there now
    // (never 0 except right after HeaderDone or ValueDone, until the value is taken).
    BYTE* Space();
    std::size_t Missing() const;
    // `count` bytes (at most Missing()) were written at Space().
    Event Commit(std::size_t count);

    // After HeaderDone: what the sender announced. The init-data buffer holds Size() bytes
    // followed by kNetInitDataSlack zeros.
    const CLSID& Class() const { return m_class; }
    const std::vector<BYTE>& InitData() const { return m_initData; }
    DWORD InitDataSize() const { return m_initDataSize; }

    // After ValueDone: the value, valid until TakeValue.
    const BYTE* Value() const { return m_value.data(); }
    DWORD ValueSize() const { return m_valueSize; }
    // The last size read is the largest of the stream so far (the receiver raises its socket's
    // receive buffer then).
    bool Grew() const { return m_grew; }

    // Ready for the next value record (after HeaderDone or ValueDone).
    void TakeValue();
    // Ready for the header of a new connection; the value buffer is kept.
    void ExpectHeader();
    // A value size has been read and its payload is awaited (or complete).
    bool InValue() const { return m_stage == Stage::Value; }
    // The header (or its init data) is awaited, whether or not a byte of it came.
    bool InHeader() const { return m_stage == Stage::Header || m_stage == Stage::InitData; }
    // Nothing of a header or value record has been read since the last boundary.
    bool AtBoundary() const;

    // Why the stream was refused.
    const std::string& Refusal() const { return m_refusal; }

private:
    enum class Stage { Header, InitData, HeaderReady, ValueSize, Value, ValueReady, Refused };

    Event Refuse(std::string why);

    Stage m_stage = Stage::Header;
    BYTE m_field[kNetStreamHeaderSize]{};
    std::size_t m_have = 0;
    CLSID m_class{};
    DWORD m_initDataSize = 0;
    std::vector<BYTE> m_initData;
    DWORD m_valueSize = 0;
    std::vector<BYTE> m_value;
    DWORD m_largest = 0;
    bool m_grew = false;
    std::string m_refusal;
};
