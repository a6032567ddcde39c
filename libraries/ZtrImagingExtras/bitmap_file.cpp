#include "bitmap_file.h"

#include <cstring>

namespace ztr::extras {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::int64_t kLargestSide = 1 << 15;

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::shared_ptr<const PackedDib> Refuse(std::string* why, const char* text) {
    *why = text;
    return nullptr;
}

// The 40-byte form of a core-header DIB: same rows, quads instead of triples.
PackedDib Widened(const std::uint8_t* dib, std::size_t bytes, std::size_t colours) {
    BITMAPINFOHEADER header{};
    header.biSize = kInfoHeaderBytes;
    header.biWidth = Le16(dib + 4);
    header.biHeight = Le16(dib + 6);
    header.biPlanes = Le16(dib + 8);
    header.biBitCount = Le16(dib + 10);
    header.biClrUsed = static_cast<DWORD>(colours);
    const std::size_t table = kCoreHeaderBytes + colours * 3;
    PackedDib out(sizeof header + colours * 4 + (bytes - table));
    std::memcpy(out.data(), &header, sizeof header);
    for (std::size_t i = 0; i < colours; ++i) {
        std::memcpy(out.data() + sizeof header + i * 4, dib + kCoreHeaderBytes + i * 3, 3);
    }
    std::memcpy(out.data() + sizeof header + colours * 4, dib + table, bytes - table);
    return out;
}

}  // namespace

std::shared_ptr<const PackedDib> ParseBitmapFile(const std::vector<std::uint8_t>& file,
                                                 std::string* why) {
    if (file.size() < kFileHeaderBytes || file[0] != 'B' || file[1] != 'M') {
        return Refuse(why, "not a Windows bitmap file");
    }
    const std::uint8_t* dib = file.data() + kFileHeaderBytes;
    const std::size_t bytes = file.size() - kFileHeaderBytes;
    if (bytes < 4) {
        return Refuse(why, "the bitmap header is cut short");
    }
    const std::uint32_t headerBytes = Le32(dib);
    const bool core = headerBytes == kCoreHeaderBytes;
    if (!core && (headerBytes < kInfoHeaderBytes || headerBytes > bytes)) {
        return Refuse(why, "the bitmap header is of an unknown kind or cut short");
    }
    if (core && bytes < kCoreHeaderBytes) {
        return Refuse(why, "the bitmap header is cut short");
    }
    const std::int64_t width = core ? Le16(dib + 4) : static_cast<std::int32_t>(Le32(dib + 4));
    const std::int64_t height = core ? Le16(dib + 6) : static_cast<std::int32_t>(Le32(dib + 8));
    const int bits = core ? Le16(dib + 10) : Le16(dib + 14);
    const std::uint32_t compression = core ? 0 : Le32(dib + 16);
    const std::uint32_t used = core ? 0 : Le32(dib + 32);
    const std::int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || rows == 0 || width > kLargestSide || rows > kLargestSide) {
        return Refuse(why, "the bitmap has no valid size");
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return Refuse(why, "the bitmap has an unknown number of bits per pixel");
    }
    if (compression != 0) {
        return Refuse(why, "only uncompressed bitmaps are read");
    }
    const std::size_t colours =
        bits <= 8 ? (used != 0 && used <= (1u << bits) ? used : (1u << bits)) : used;
    const std::size_t table = (core ? kCoreHeaderBytes : headerBytes) + colours * (core ? 3 : 4);
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    if (colours > 256 || table > bytes || stride * static_cast<std::size_t>(rows) > bytes - table) {
        return Refuse(why, "the bitmap's pixels are not all in the file");
    }
    if (core) {
        return std::make_shared<const PackedDib>(Widened(dib, bytes, colours));
    }
    return std::make_shared<const PackedDib>(dib, dib + bytes);
}

}  // namespace ztr::extras
