// The 8-bit code page of stored text. Patch files, recordings, private data and settings hold
// strings as bytes of the Windows ANSI code page (Windows-1252): they are kept as those bytes from
// load to save and only decoded where text is shown, or encoded where a user typed it.
#pragma once

#include <string>
#include <string_view>

namespace ztr {

// The character a byte stands for. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the control characters of the same value, as Windows maps them, so
// every byte survives a round trip.
char32_t AnsiToCodePoint(unsigned char byte);

// The byte for a character, or -1 when the code page cannot hold it.
int CodePointToAnsi(char32_t codePoint);

// UTF-16 code units to code-page bytes; a character the code page cannot hold (a lone surrogate
// included) becomes '?', as the Windows conversion does. *pLossy, when given, tells whether any
// did.
std::string Utf16ToAnsi(std::u16string_view text, bool* pLossy = nullptr);

// Code-page bytes to UTF-16.
std::u16string AnsiToUtf16(std::string_view bytes);

}  // namespace ztr
