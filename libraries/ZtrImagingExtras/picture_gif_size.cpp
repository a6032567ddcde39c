#include "picture_gif_size.h"

#include <algorithm>
#include <cstdio>

#include "picture_gif_blocks.h"
#include "platform/system_file.h"

namespace ztr::extras {

namespace {

using gif::ColourTableBytes;

std::uint32_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
}

bool Skip(ztr::CSystemFile& file, long long bytes) {
    return file.Seek(bytes, SEEK_CUR) >= 0;
}

// Past an extension's data sub-blocks, up to and with their empty end block.
bool SkipSubBlocks(ztr::CSystemFile& file) {
    for (;;) {
        std::uint8_t length = 0;
        if (!file.ReadExactly(&length, 1))
            return false;
        if (length == 0)
            return true;
        if (!Skip(file, length))
            return false;
    }
}

}  // namespace

bool ReadGifDeclaredSize(ztr::CSystemFile& file, DeclaredSize* size) {
    std::uint8_t header[gif::kScreenEnd];
    if (file.Seek(0) != 0 || !file.ReadExactly(header, sizeof header))
        return false;
    size->width = Le16(header + 6);
    size->height = Le16(header + 8);
    if (!Skip(file, ColourTableBytes(header[10])))
        return false;
    for (;;) {
        std::uint8_t introducer = 0;
        if (!file.ReadExactly(&introducer, 1))
            return false;
        if (introducer == gif::kExtension) {
            if (!Skip(file, 1) || !SkipSubBlocks(file))
                return false;
        } else if (introducer == gif::kPicture) {
            std::uint8_t picture[gif::kDescriptorBytes];
            if (!file.ReadExactly(picture, sizeof picture))
                return false;
            size->width = std::max(size->width, Le16(picture + 4));
            size->height = std::max(size->height, Le16(picture + 6));
            return true;
        } else {
            return false;
        }
    }
}

}  // namespace ztr::extras
