#include "record_bytes.h"

#include <bit>

namespace apptest {

Bytes& Bytes::u8(BYTE b) {
    v.push_back(b);
    return *this;
}
Bytes& Bytes::u16(WORD w) {
    return u8(static_cast<BYTE>(w)).u8(static_cast<BYTE>(w >> 8));
}
Bytes& Bytes::u32(DWORD d) {
    return u16(static_cast<WORD>(d)).u16(static_cast<WORD>(d >> 16));
}
Bytes& Bytes::f64(double d) {
    const auto q = std::bit_cast<QWORD>(d);
    return u32(static_cast<DWORD>(q)).u32(static_cast<DWORD>(q >> 32));
}
Bytes& Bytes::str(const std::string& s) {
    u8(static_cast<BYTE>(s.size()));
    v.insert(v.end(), s.begin(), s.end());
    return *this;
}
Bytes& Bytes::guid(const GUID& g) {
    u32(g.Data1).u16(g.Data2).u16(g.Data3);
    for (BYTE b : g.Data4)
        u8(b);
    return *this;
}
Bytes& Bytes::raw(const std::vector<BYTE>& bytes) {
    v.insert(v.end(), bytes.begin(), bytes.end());
    return *this;
}
Bytes& Bytes::point(LONG x, LONG y) {
    return u32(static_cast<DWORD>(x)).u32(static_cast<DWORD>(y));
}
Bytes& Bytes::newClass(const std::string& name, WORD schema) {
    u16(0xFFFF).u16(schema).u16(static_cast<WORD>(name.size()));
    v.insert(v.end(), name.begin(), name.end());
    return *this;
}
Bytes& Bytes::defaultFont() {
    u32(static_cast<DWORD>(-13)).u32(0).u32(0).u32(0).u32(0);  // height, width, ..., weight
    u8(0).u8(0).u8(0).u8(1).u8(0).u8(0).u8(0).u8(0);           // default character set
    return str("Arial");
}
Bytes& Bytes::patchHead(WORD nObjects) {
    return u32(1).newClass("CPatchView").u32(2).defaultFont().u32(0).u16(nObjects);
}
Bytes& Bytes::patchTail() {
    return point(0, 0).u32(0).str("");
}

}  // namespace apptest
