// Windows bitmap files (BMP, DIB) read into memory as a packed DIB: the bytes after the 14-byte
// file header, with the file header's "BM" checked. Both header kinds are taken: a 40-byte
// BITMAPINFOHEADER (or a later, longer one) as it is, a 12-byte BITMAPCOREHEADER rewritten as
// the 40-byte kind (its colour triples widened to quads). Before a bitmap is kept, its header is
// checked against the bytes that follow it: the colour table and every row must be in the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ipl.h"

namespace ztr::extras {

// A packed DIB that starts with a 40-byte (or longer) info header.
using PackedDib = std::vector<std::uint8_t>;

// The packed DIB of a bitmap file's bytes; NULL with *why saying what is wrong.
std::shared_ptr<const PackedDib> ParseBitmapFile(const std::vector<std::uint8_t>& file,
                                                 std::string* why);

inline const BITMAPINFOHEADER* DibHeader(const PackedDib& dib) {
    return reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
}

}  // namespace ztr::extras
