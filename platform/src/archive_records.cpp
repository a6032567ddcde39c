// Windows records and the arrays of them that patch files store through an archive.
#include "platform/archive.h"

CArchive& operator<<(CArchive& ar, const POINT& pt) {
    return ar << pt.x << pt.y;
}

CArchive& operator>>(CArchive& ar, POINT& pt) {
    return ar >> pt.x >> pt.y;
}

CArchive& operator<<(CArchive& ar, const RECT& rc) {
    return ar << rc.left << rc.top << rc.right << rc.bottom;
}

CArchive& operator>>(CArchive& ar, RECT& rc) {
    return ar >> rc.left >> rc.top >> rc.right >> rc.bottom;
}

CArchive& operator<<(CArchive& ar, const GUID& guid) {
    ar << guid.Data1 << guid.Data2 << guid.Data3;
    for (BYTE b : guid.Data4) {
        ar << b;
    }
    return ar;
}

CArchive& operator>>(CArchive& ar, GUID& guid) {
    ar >> guid.Data1 >> guid.Data2 >> guid.Data3;
    for (BYTE& b : guid.Data4) {
        ar >> b;
    }
    return ar;
}

namespace ztr {

namespace {

template <typename T, ULONGLONG kBytesEach>
void SerializeRawElements(CArchive& ar, std::vector<T>& elements) {
    if (ar.IsStoring()) {
        ar.WriteCount(elements.size());
        for (const T& element : elements) {
            ar << element;
        }
        return;
    }
    DWORD_PTR count = ar.ReadCount();
    ar.CheckCount(count, kBytesEach);
    std::vector<T> loaded(count);
    for (T& element : loaded) {
        ar >> element;
    }
    elements = std::move(loaded);
}

}  // namespace

void SerializePointArray(CArchive& ar, std::vector<POINT>& points) {
    SerializeRawElements<POINT, 8>(ar, points);
}

void SerializeRectArray(CArchive& ar, std::vector<RECT>& rects) {
    SerializeRawElements<RECT, 16>(ar, rects);
}

void SerializeIntList(CArchive& ar, std::vector<LONG>& values) {
    SerializeRawElements<LONG, 4>(ar, values);
}

}  // namespace ztr
