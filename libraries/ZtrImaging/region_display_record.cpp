#include "region_display_record.h"

#include <cstring>

#include "zontara/datatypes/le_codec.h"

namespace ztr::imaging {

namespace {

constexpr std::size_t kPlacementOffset = 36;
constexpr std::size_t kPickOffset = 80;

void StorePlacement(const WINDOWPLACEMENT& p, BYTE* out) {
    const LONG words[] = {
        static_cast<LONG>(p.length), static_cast<LONG>(p.flags), static_cast<LONG>(p.showCmd),
        p.ptMinPosition.x,           p.ptMinPosition.y,          p.ptMaxPosition.x,
        p.ptMaxPosition.y,           p.rcNormalPosition.left,    p.rcNormalPosition.top,
        p.rcNormalPosition.right,    p.rcNormalPosition.bottom};
    for (const LONG word : words) {
        ztr::le::StoreI32(out, word);
        out += 4;
    }
}

WINDOWPLACEMENT LoadPlacement(const BYTE* in) {
    LONG words[11];
    for (LONG& word : words) {
        word = ztr::le::LoadI32(in);
        in += 4;
    }
    WINDOWPLACEMENT p{};
    p.length = static_cast<UINT>(words[0]);
    p.flags = static_cast<UINT>(words[1]);
    p.showCmd = static_cast<UINT>(words[2]);
    p.ptMinPosition = {words[3], words[4]};
    p.ptMaxPosition = {words[5], words[6]};
    p.rcNormalPosition = {words[7], words[8], words[9], words[10]};
    return p;
}

}  // namespace

void StoreDisplayRecord(const DisplayRecord& record, BYTE* out) {
    ztr::le::StoreU32(out + 0, record.show);
    ztr::le::StoreU32(out + 4, record.caption);
    ztr::le::StoreU32(out + 8, record.aspect);
    std::memcpy(out + 12, record.reserved.data(), record.reserved.size());
    ztr::le::StoreF64(out + 16, record.scaleX);
    ztr::le::StoreF64(out + 24, record.scaleY);
    ztr::le::StoreU32(out + 32, record.zoomMode);
    StorePlacement(record.placement, out + kPlacementOffset);
    for (std::size_t i = 0; i < record.pick.size(); ++i)
        ztr::le::StoreI32(out + kPickOffset + 4 * i, record.pick[i]);
}

DisplayRecord LoadDisplayRecord(const BYTE* in) {
    DisplayRecord record;
    record.show = ztr::le::LoadU32(in + 0);
    record.caption = ztr::le::LoadU32(in + 4);
    record.aspect = ztr::le::LoadU32(in + 8);
    std::memcpy(record.reserved.data(), in + 12, record.reserved.size());
    record.scaleX = ztr::le::LoadF64(in + 16);
    record.scaleY = ztr::le::LoadF64(in + 24);
    record.zoomMode = ztr::le::LoadU32(in + 32);
    record.placement = LoadPlacement(in + kPlacementOffset);
    for (std::size_t i = 0; i < record.pick.size(); ++i)
        record.pick[i] = ztr::le::LoadI32(in + kPickOffset + 4 * i);
    return record;
}

}  // namespace ztr::imaging
