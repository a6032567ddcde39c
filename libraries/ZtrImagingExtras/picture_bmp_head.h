// BMP files whose info header is one of the later versions (52, 56, 108 or 124 bytes: the
// BITMAPV2, V3, V4 and V5 headers most painting programs write). The picture-file library of the
// system takes only the first version's 40 bytes and refuses the others; each later version
// begins with those 40 bytes and adds colour masks and colour-space fields, so the same picture is
// told in the first version's terms by a new head of the file: the file header, the first 40
// bytes, the colour masks a bit-field picture needs and the palette, followed by the pixels as
// they are in the file.
#pragma once

#include <cstdint>
#include <vector>

namespace ztr {
class CSystemFile;
}

namespace ztr::extras {

// For such a file (read from its start), the head and the offset of the file's pixels, which
// follow it; false for every other file, which the library reads as it is.
bool FirstVersionBmpHead(ztr::CSystemFile& file, std::vector<std::uint8_t>* head,
                         long long* pixelsAt);

}  // namespace ztr::extras
