#include "list_layout.h"

#include <cstdint>

#include "zontara/datatypes/le_codec.h"

namespace generic_list {

bool ParseInitData(const BYTE* data, std::size_t bound, bool exact, std::vector<InitItem>* items,
                   DWORD* total) {
    items->clear();
    ztr::LeReader header(data, bound);
    DWORD count = 0;
    if (!header.ReadU32(&count))
        return false;
    // The class table comes first, the per-item blocks behind it.
    const std::uint64_t tableSize = std::uint64_t{count} * ztr::le::kGuidSize;
    if (tableSize > header.Remaining())
        return false;
    ztr::LeReader classes(data + 4, static_cast<std::size_t>(tableSize));
    ztr::LeReader blocks(data + 4 + tableSize, bound - 4 - static_cast<std::size_t>(tableSize));
    for (DWORD i = 0; i < count; ++i) {
        InitItem item{};
        if (!classes.ReadGuid(&item.clsid) || !blocks.ReadU32(&item.size) ||
            !blocks.ReadBytes(item.size, &item.data)) {
            return false;
        }
        items->push_back(item);
    }
    const std::uint64_t length = 4 + tableSize + blocks.Offset();
    if (length > 0xFFFFFFFFu || (exact && length != bound))
        return false;
    *total = static_cast<DWORD>(length);
    return true;
}

bool ParseStream(const BYTE* stream, DWORD dwSize, DWORD itemCount, std::vector<DWORD>* sizes) {
    sizes->clear();
    ztr::LeReader reader(stream, dwSize);
    DWORD count = 0;
    if (!reader.ReadU32(&count) || count != itemCount)
        return false;
    if (std::uint64_t{count} * 4 > reader.Remaining())
        return false;
    std::uint64_t values = 0;
    for (DWORD i = 0; i < count; ++i) {
        DWORD size = 0;
        reader.ReadU32(&size);
        values += size;
        sizes->push_back(size);
    }
    return values == reader.Remaining();
}

}  // namespace generic_list
