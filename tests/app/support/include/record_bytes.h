// Little-endian bytes of the archive's primitives, to write expected records and damaged ones.
#pragma once

#include <string>
#include <vector>

#include "platform/guid.h"
#include "platform/types.h"

namespace apptest {

struct Bytes {
    std::vector<BYTE> v;
    Bytes& u8(BYTE b);
    Bytes& u16(WORD w);
    Bytes& u32(DWORD d);
    Bytes& i32(LONG l) { return u32(static_cast<DWORD>(l)); }
    Bytes& f64(double d);
    // An archive string shorter than 255 bytes.
    Bytes& str(const std::string& s);
    Bytes& guid(const GUID& g);
    Bytes& raw(const std::vector<BYTE>& bytes);
    Bytes& point(LONG x, LONG y);
    Bytes& rect(LONG l, LONG t, LONG r, LONG b) { return point(l, t).point(r, b); }
    // WORD 0xFFFF, schema, name length, name: a class written for the first time.
    Bytes& newClass(const std::string& name, WORD schema = 2);
    // The default patch font: Arial at 10 points.
    Bytes& defaultFont();
    // A document of a new patch view up to its object list: the document word, the view's class
    // (index 1) and the view (index 2), version 2, the default font and text colour, and the
    // count of objects that follow.
    Bytes& patchHead(WORD nObjects);
    // What a new patch view writes after its objects: scroll position (0, 0), unprotected, no
    // password.
    Bytes& patchTail();
};

}  // namespace apptest
