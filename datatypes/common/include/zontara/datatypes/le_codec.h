// Little-endian codecs for init data and serialised forms.
//
// Both cross files (recordings) and TCP streams, so they are read and written field by field at
// their stated widths, never by copying a struct: the Store and Load functions below, and LeReader,
// a cursor over a byte range that refuses (returns false, leaving the cursor where it was) any read
// beyond its end.
// A GUID is stored as Windows lays it out: Data1 (4 bytes), Data2 and Data3 (2 each), Data4 (8).
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/guid.h"
#include "platform/types.h"

namespace ztr::le {

inline WORD LoadU16(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}
inline DWORD LoadU32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}
inline QWORD LoadU64(const BYTE* p) {
    return static_cast<QWORD>(LoadU32(p)) | (static_cast<QWORD>(LoadU32(p + 4)) << 32);
}
inline LONG LoadI32(const BYTE* p) {
    return static_cast<LONG>(LoadU32(p));
}
inline FLOAT LoadF32(const BYTE* p) {
    return std::bit_cast<FLOAT>(LoadU32(p));
}
inline DOUBLE LoadF64(const BYTE* p) {
    return std::bit_cast<DOUBLE>(LoadU64(p));
}
inline GUID LoadGuid(const BYTE* p) {
    GUID g;
    g.Data1 = LoadU32(p);
    g.Data2 = LoadU16(p + 4);
    g.Data3 = LoadU16(p + 6);
    std::memcpy(g.Data4, p + 8, sizeof g.Data4);
    return g;
}

inline void StoreU16(BYTE* p, WORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}
inline void StoreU32(BYTE* p, DWORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}
inline void StoreU64(BYTE* p, QWORD v) {
    StoreU32(p, static_cast<DWORD>(v));
    StoreU32(p + 4, static_cast<DWORD>(v >> 32));
}
inline void StoreI32(BYTE* p, LONG v) {
    StoreU32(p, static_cast<DWORD>(v));
}
inline void StoreF32(BYTE* p, FLOAT v) {
    StoreU32(p, std::bit_cast<DWORD>(v));
}
inline void StoreF64(BYTE* p, DOUBLE v) {
    StoreU64(p, std::bit_cast<QWORD>(v));
}
inline void StoreGuid(BYTE* p, REFGUID g) {
    StoreU32(p, g.Data1);
    StoreU16(p + 4, g.Data2);
    StoreU16(p + 6, g.Data3);
    std::memcpy(p + 8, g.Data4, sizeof g.Data4);
}

inline constexpr std::size_t kGuidSize = 16;

}  // namespace ztr::le

namespace ztr {

// Reads fields from [data, data + size).
class LeReader {
public:
    LeReader(const void* data, std::size_t size)
        : p_(static_cast<const BYTE*>(data)), size_(data != nullptr ? size : 0) {}

    std::size_t Offset() const { return pos_; }
    std::size_t Remaining() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ == size_; }

    bool ReadU16(WORD* v) { return Read(2, v, le::LoadU16); }
    bool ReadU32(DWORD* v) { return Read(4, v, le::LoadU32); }
    bool ReadU64(QWORD* v) { return Read(8, v, le::LoadU64); }
    bool ReadI32(LONG* v) { return Read(4, v, le::LoadI32); }
    bool ReadF32(FLOAT* v) { return Read(4, v, le::LoadF32); }
    bool ReadF64(DOUBLE* v) { return Read(8, v, le::LoadF64); }
    bool ReadGuid(GUID* v) { return Read(le::kGuidSize, v, le::LoadGuid); }
    // Hands out the next n bytes in place (no copy) and steps over them.
    bool ReadBytes(std::size_t n, const BYTE** bytes) {
        if (n > Remaining())
            return false;
        *bytes = p_ + pos_;
        pos_ += n;
        return true;
    }
    bool Skip(std::size_t n) {
        const BYTE* ignored = nullptr;
        return ReadBytes(n, &ignored);
    }

private:
    template <class T, class Load>
    bool Read(std::size_t n, T* v, Load load) {
        if (n > Remaining())
            return false;
        *v = load(p_ + pos_);
        pos_ += n;
        return true;
    }

    const BYTE* p_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace ztr
