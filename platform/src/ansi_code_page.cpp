#include "platform/ansi_code_page.h"

#include <array>

namespace {

// 0x80 to 0x9F are where Windows-1252 differs from Latin-1; every other byte is its own code point.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

constexpr char16_t kHighSurrogateFirst = 0xD800;
constexpr char16_t kLowSurrogateFirst = 0xDC00;
constexpr char16_t kSurrogateEnd = 0xE000;

}  // namespace

namespace ztr {

char32_t AnsiToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

int CodePointToAnsi(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<int>(codePoint);
    }
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == codePoint) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

std::string Utf16ToAnsi(std::u16string_view text, bool* pLossy) {
    std::string out;
    out.reserve(text.size());
    bool lossy = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        int byte = -1;
        if (unit >= kHighSurrogateFirst && unit < kSurrogateEnd) {
            // A pair stands for one character outside the code page: one '?', not two.
            if (unit < kLowSurrogateFirst && i + 1 < text.size() &&
                text[i + 1] >= kLowSurrogateFirst && text[i + 1] < kSurrogateEnd) {
                ++i;
            }
        } else {
            byte = CodePointToAnsi(unit);
        }
        if (byte < 0) {
            lossy = true;
            byte = '?';
        }
        out += static_cast<char>(byte);
    }
    if (pLossy != nullptr) {
        *pLossy = lossy;
    }
    return out;
}

std::u16string AnsiToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        out += static_cast<char16_t>(AnsiToCodePoint(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace ztr
