#include "picture_bmp_head.h"

#include <algorithm>
#include <cstring>

#include "platform/system_file.h"

namespace ztr::extras {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kFirstVersionBytes = 40;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;
// Red, green and blue masks, right after the first 40 bytes in every later version.
constexpr std::size_t kMaskBytes = 12;

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void PutLe32(std::uint8_t* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool IsLaterVersion(std::uint32_t size) {
    return size == 52 || size == 56 || size == 108 || size == 124;
}

}  // namespace

bool FirstVersionBmpHead(ztr::CSystemFile& file, std::vector<std::uint8_t>* head,
                         long long* pixelsAt) {
    std::uint8_t start[kFileHeaderBytes + 124];
    if (file.Seek(0) != 0 || !file.ReadExactly(start, kFileHeaderBytes + 4) || start[0] != 'B' ||
        start[1] != 'M')
        return false;
    const std::uint32_t infoSize = Le32(start + kFileHeaderBytes);
    if (!IsLaterVersion(infoSize) || !file.ReadExactly(start + kFileHeaderBytes + 4, infoSize - 4))
        return false;
    const std::uint32_t pixels = Le32(start + 10);
    const std::uint8_t* info = start + kFileHeaderBytes;
    const long long paletteAt = static_cast<long long>(kFileHeaderBytes) + infoSize;
    const long long fileSize = file.GetSize();
    if (pixels < paletteAt || fileSize < pixels)
        return false;

    head->assign(start, start + kFileHeaderBytes + kFirstVersionBytes);
    std::uint8_t* newInfo = head->data() + kFileHeaderBytes;
    PutLe32(newInfo, kFirstVersionBytes);
    const std::uint32_t compression = Le32(info + 16);
    if (compression == kBitFields || compression == kAlphaBitFields) {
        // The first version knows no alpha mask: the alpha is not shown anyway.
        PutLe32(newInfo + 16, kBitFields);
        head->insert(head->end(), info + kFirstVersionBytes,
                     info + kFirstVersionBytes + kMaskBytes);
    }
    const unsigned bitsPerPixel = Le16(info + 14);
    if (bitsPerPixel <= 8) {
        const std::uint32_t most = 1u << bitsPerPixel;
        const std::uint32_t used = Le32(info + 32);
        const std::uint32_t entries = used == 0 || used > most ? most : used;
        // A palette the file cuts short ends in black, as the library fills it.
        std::vector<std::uint8_t> palette(static_cast<std::size_t>(entries) * 4, 0);
        const std::size_t stored =
            std::min(palette.size(), static_cast<std::size_t>(pixels - paletteAt));
        if (file.Seek(paletteAt) != paletteAt || !file.ReadExactly(palette.data(), stored))
            return false;
        head->insert(head->end(), palette.begin(), palette.end());
    }
    PutLe32(head->data() + 2, static_cast<std::uint32_t>(head->size() + (fileSize - pixels)));
    PutLe32(head->data() + 10, static_cast<std::uint32_t>(head->size()));
    *pixelsAt = pixels;
    return true;
}

}  // namespace ztr::extras
