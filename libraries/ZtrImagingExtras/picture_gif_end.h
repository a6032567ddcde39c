// GIF files that end early: after the last picture's data, with the data's end block or the
// file's trailer missing, as some icon sets have them. Other readers show such a file; the
// picture-file library walks every block up to the trailer before it reads a picture, and refuses
// it whole.
#pragma once

#include <cstdint>
#include <vector>

namespace ztr {
class CSystemFile;
}

namespace ztr::extras {

// Walks the file's blocks from its start. True when the file holds a picture and ends where the
// next block, or the next sub-block's length, would begin, with the bytes that end it after its
// last byte (an empty end block where it lacks one, and the trailer). False for a file that ends
// at its trailer (nothing to do), and for one that ends inside a header, a colour table or data
// (nothing to end: its pixels are cut short).
bool GifEndingFor(ztr::CSystemFile& file, std::vector<std::uint8_t>* tail);

}  // namespace ztr::extras
