// Helpers of the archive tests: a builder for expected bytes, and storing or loading through an
// archive over memory.
#pragma once

#include <bit>
#include <string_view>
#include <vector>

#include "platform/archive.h"

namespace archive_test {

// Little-endian bytes, written out field by field so that a golden sequence reads like the format.
struct Bytes {
    std::vector<BYTE> v;

    Bytes& u8(BYTE b) {
        v.push_back(b);
        return *this;
    }
    Bytes& u16(WORD w) { return u8(static_cast<BYTE>(w)).u8(static_cast<BYTE>(w >> 8)); }
    Bytes& u32(DWORD d) { return u16(static_cast<WORD>(d)).u16(static_cast<WORD>(d >> 16)); }
    Bytes& f64(double d) {
        QWORD q = std::bit_cast<QWORD>(d);
        return u32(static_cast<DWORD>(q)).u32(static_cast<DWORD>(q >> 32));
    }
    Bytes& text(std::string_view s) {
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    // A string under 255 bytes: BYTE length, then the characters.
    Bytes& str(std::string_view s) { return u8(static_cast<BYTE>(s.size())).text(s); }
    // The description of a class not yet in the archive.
    Bytes& newClass(WORD schema, std::string_view name) {
        return u16(0xFFFF).u16(schema).u16(static_cast<WORD>(name.size())).text(name);
    }
    Bytes& append(const Bytes& other) {
        v.insert(v.end(), other.v.begin(), other.v.end());
        return *this;
    }
};

// Runs fn on an archive that stores into memory and returns the bytes written.
template <typename Fn>
std::vector<BYTE> StoreWith(Fn&& fn) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fn(ar);
        ar.Close();
    }
    return file.GetData();
}

inline std::vector<BYTE> StoreObject(const CObject* pOb) {
    return StoreWith([&](CArchive& ar) { ar << pOb; });
}

// Runs fn on an archive that loads the bytes.
template <typename Fn>
void LoadWith(const std::vector<BYTE>& bytes, Fn&& fn) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    fn(ar);
}

}  // namespace archive_test
