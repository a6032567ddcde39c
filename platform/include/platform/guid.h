// GUIDs with Windows' layout and byte order, and their registry text form.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "platform/types.h"

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16);

using IID = GUID;
using CLSID = GUID;
using CATID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using REFCATID = const CATID&;
using LPGUID = GUID*;
using LPCLSID = CLSID*;

inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
inline bool IsEqualIID(REFIID a, REFIID b) {
    return IsEqualGUID(a, b);
}
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) {
    return IsEqualGUID(a, b);
}
inline bool operator==(REFGUID a, REFGUID b) {
    return IsEqualGUID(a, b);
}
inline bool operator<(REFGUID a, REFGUID b) {
    return std::memcmp(&a, &b, sizeof(GUID)) < 0;
}

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr CLSID CLSID_NULL = GUID_NULL;
inline constexpr IID IID_NULL = GUID_NULL;

namespace ztr {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex, as the registry stores class ids.
std::string GuidToString(REFGUID guid);

// Parses the braced form (hex digits of either case). Returns false, leaving *out untouched, on
// anything else.
bool GuidFromString(std::string_view text, GUID* out);

// A new random (version 4) GUID.
GUID NewGuid();

struct GuidHash {
    std::size_t operator()(REFGUID g) const noexcept {
        std::size_t h = 0;
        const auto* p = reinterpret_cast<const unsigned char*>(&g);
        for (std::size_t i = 0; i < sizeof(GUID); ++i)
            h = h * 131 + p[i];
        return h;
    }
};

}  // namespace ztr

// Windows-named wrappers over the text form. StringFromGUID2 writes at most cchMax characters
// including the terminator and returns the count written (0 when the buffer is too small).
int StringFromGUID2(REFGUID guid, char* buffer, int cchMax);
