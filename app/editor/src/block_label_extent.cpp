#include "zontara/app/editor/block_label_extent.h"

#include <array>
#include <cstdint>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

// The advance of each byte of the code page in 64ths of a pixel: the block font (Tahoma, 8.5
// points) as a Linux desktop draws it on a 96 dots-per-inch screen, that is DejaVu Sans at
// 11.33 pixels, the face fontconfig gives for Tahoma. Control characters take the width of the
// box that stands in for them.
// clang-format off
constexpr std::array<std::uint16_t, 256> kAdvances = {
    422, 422, 422, 422, 422, 422, 422, 422, 422, 223, 422, 422, 422, 422, 422, 422,  // 0x00
    422, 422, 422, 422, 422, 422, 422, 422, 422, 422, 422, 422, 422, 422, 422, 422,  // 0x10
    223, 282, 323, 589, 447, 668, 548, 193, 274, 274, 352, 589, 223, 254, 223, 237,  // 0x20
    447, 447, 447, 447, 447, 447, 447, 447, 447, 447, 237, 237, 589, 589, 589, 373,  // 0x30
    704, 481, 482, 491, 542, 444, 404, 545, 529, 207, 207, 461, 392, 607, 526, 554,  // 0x40
    424, 554, 489, 446, 430, 515, 481, 696, 482, 430, 482, 274, 237, 274, 589, 352,  // 0x50
    352, 431, 446, 387, 446, 433, 247, 446, 446, 195, 195, 407, 195, 685, 446, 430,  // 0x60
    446, 446, 289, 366, 276, 446, 416, 575, 416, 416, 369, 447, 237, 447, 589, 422,  // 0x70
    447, 422, 223, 247, 364, 704, 352, 352, 352, 944, 446, 281, 753, 422, 482, 422,  // 0x80
    422, 223, 223, 364, 364, 415, 352, 704, 352, 704, 366, 281, 720, 422, 369, 430,  // 0x90
    223, 282, 447, 447, 447, 447, 237, 352, 352, 704, 331, 430, 589, 254, 704, 352,  // 0xA0
    352, 589, 282, 282, 352, 447, 447, 223, 352, 282, 331, 430, 682, 682, 682, 373,  // 0xB0
    481, 481, 481, 481, 481, 481, 685, 491, 444, 444, 444, 444, 207, 207, 207, 207,  // 0xC0
    545, 526, 554, 554, 554, 554, 554, 589, 554, 515, 515, 515, 515, 430, 425, 443,  // 0xD0
    431, 431, 431, 431, 431, 431, 691, 387, 433, 433, 433, 433, 195, 195, 195, 195,  // 0xE0
    430, 446, 430, 430, 430, 430, 430, 589, 430, 446, 446, 446, 446, 416, 446, 416,  // 0xF0
};
// clang-format on

// The height of a line in that font: ascent and descent.
constexpr int kLineHeight = 13;

}  // namespace

namespace ztr {

SIZE BlockLabelExtent(std::string_view label) {
    std::int64_t width = 0;
    for (const char c : label)
        width += kAdvances[static_cast<unsigned char>(c)];
    // Rounded to whole pixels, as a text's advance is.
    return SIZE{static_cast<LONG>((width + 32) / 64), kLineHeight};
}

}  // namespace ztr
