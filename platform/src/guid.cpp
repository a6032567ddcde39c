#include "platform/guid.h"

#include <cstdio>
#include <random>

namespace ztr {

std::string GuidToString(REFGUID g) {
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                  g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ReadHex(std::string_view text, std::size_t pos, std::size_t digits, std::uint32_t* out) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        int v = HexValue(text[pos + i]);
        if (v < 0)
            return false;
        value = (value << 4) | static_cast<std::uint32_t>(v);
    }
    *out = value;
    return true;
}

}  // namespace

bool GuidFromString(std::string_view t, GUID* out) {
    // {01234567-0123-0123-0123-0123456789AB}
    if (t.size() != 38 || t[0] != '{' || t[37] != '}' || t[9] != '-' || t[14] != '-' ||
        t[19] != '-' || t[24] != '-')
        return false;
    GUID g{};
    std::uint32_t v = 0;
    if (!ReadHex(t, 1, 8, &v))
        return false;
    g.Data1 = v;
    if (!ReadHex(t, 10, 4, &v))
        return false;
    g.Data2 = static_cast<WORD>(v);
    if (!ReadHex(t, 15, 4, &v))
        return false;
    g.Data3 = static_cast<WORD>(v);
    static constexpr std::size_t kBytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(t, kBytePos[i], 2, &v))
            return false;
        g.Data4[i] = static_cast<BYTE>(v);
    }
    *out = g;
    return true;
}

GUID NewGuid() {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    GUID g{};
    std::uint64_t a = engine(), b = engine();
    std::memcpy(&g, &a, 8);
    std::memcpy(reinterpret_cast<char*>(&g) + 8, &b, 8);
    g.Data3 = static_cast<WORD>((g.Data3 & 0x0FFF) | 0x4000);
    g.Data4[0] = static_cast<BYTE>((g.Data4[0] & 0x3F) | 0x80);
    return g;
}

}  // namespace ztr

int StringFromGUID2(REFGUID guid, char* buffer, int cchMax) {
    std::string text = ztr::GuidToString(guid);
    if (buffer == nullptr || cchMax < static_cast<int>(text.size()) + 1)
        return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size()) + 1;
}
