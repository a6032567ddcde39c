// The size a GIF file declares, read from its headers alone: the picture-file library reads GIF
// pictures only whole, and allocates what the first picture of the file declares before reading a
// pixel of it.
#pragma once

#include <cstdint>

namespace ztr {
class CSystemFile;
}

namespace ztr::extras {

struct DeclaredSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    unsigned bitsPerPixel = 8;
};

// The larger of the logical screen and the first picture's sides, read from the start of the
// file; false when the headers end first (the library then refuses the file itself).
bool ReadGifDeclaredSize(ztr::CSystemFile& file, DeclaredSize* size);

}  // namespace ztr::extras
