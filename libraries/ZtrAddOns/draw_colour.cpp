#include "draw_colour.h"

#include "zontara/datatypes/le_codec.h"

namespace ztr::addons {

namespace {

constexpr std::size_t kFractionsAt = 72;

}  // namespace

void StoreDrawRecord(const DrawColourRecord& record, BYTE* bytes) {
    ztr::le::StoreU32(bytes, record.userColour);
    for (int i = 0; i < kCustomColours; ++i) {
        ztr::le::StoreU32(bytes + 4 + 4 * i, record.customColours[static_cast<std::size_t>(i)]);
    }
    ztr::le::StoreU32(bytes + 68, 0);
    for (std::size_t i = 0; i < 3; ++i) {
        ztr::le::StoreF64(bytes + kFractionsAt + 8 * i, record.fractions[i]);
    }
}

DrawColourRecord LoadDrawRecord(const BYTE* bytes) {
    DrawColourRecord record;
    record.userColour = ztr::le::LoadU32(bytes);
    for (int i = 0; i < kCustomColours; ++i) {
        record.customColours[static_cast<std::size_t>(i)] = ztr::le::LoadU32(bytes + 4 + 4 * i);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        record.fractions[i] = ztr::le::LoadF64(bytes + kFractionsAt + 8 * i);
    }
    return record;
}

int DrawValue(int selection, COLORREF userColour, const std::array<double, 3>& fractions,
              int channels) {
    if (selection == 0) {
        const int r = static_cast<int>(userColour & 0xFF);
        const int g = static_cast<int>((userColour >> 8) & 0xFF);
        const int b = static_cast<int>((userColour >> 16) & 0xFF);
        return channels == 1 ? (r + g + b) / 3 : r * 65536 + g * 256 + b;
    }
    const double r = fractions[0] * 255.0;
    const double g = fractions[1] * 255.0;
    const double b = fractions[2] * 255.0;
    if (channels == 1) {
        return static_cast<int>(((b + g) + r) * 0.3333333333333333);
    }
    return (static_cast<int>(r) & 255) * 65536 + (static_cast<int>(g) & 255) * 256 +
           (static_cast<int>(b) & 255);
}

}  // namespace ztr::addons
