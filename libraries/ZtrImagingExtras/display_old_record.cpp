#include "display_old_record.h"

#include <cstring>

namespace ztr::extras {

namespace {

void PutDouble(BYTE* out, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<BYTE>(bits >> (8 * i));
}

double GetDouble(const BYTE* in) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PutWord(BYTE* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<BYTE>(value >> (8 * i));
}

std::uint32_t GetWord(const BYTE* in) {
    return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
           (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

int Signed(std::uint32_t word) {
    return static_cast<int>(word);
}

}  // namespace

void StoreDisplayOldRecord(const DisplayOldRecord& r, BYTE* out) {
    PutWord(out + 0, static_cast<std::uint32_t>(r.visible));
    PutWord(out + 4, static_cast<std::uint32_t>(r.caption));
    PutWord(out + 8, static_cast<std::uint32_t>(r.keepAspect));
    std::memcpy(out + 12, r.reserved.data(), 4);
    PutDouble(out + 16, r.scaleX);
    PutDouble(out + 24, r.scaleY);
    PutWord(out + 32, static_cast<std::uint32_t>(r.zoom));
    const WINDOWPLACEMENT& p = r.placement;
    const std::uint32_t placement[11] = {p.length,
                                         p.flags,
                                         p.showCmd,
                                         static_cast<std::uint32_t>(p.ptMinPosition.x),
                                         static_cast<std::uint32_t>(p.ptMinPosition.y),
                                         static_cast<std::uint32_t>(p.ptMaxPosition.x),
                                         static_cast<std::uint32_t>(p.ptMaxPosition.y),
                                         static_cast<std::uint32_t>(p.rcNormalPosition.left),
                                         static_cast<std::uint32_t>(p.rcNormalPosition.top),
                                         static_cast<std::uint32_t>(p.rcNormalPosition.right),
                                         static_cast<std::uint32_t>(p.rcNormalPosition.bottom)};
    for (int i = 0; i < 11; ++i)
        PutWord(out + 36 + 4 * i, placement[i]);
}

BOOL LoadDisplayOldRecord(const BYTE* data, DWORD size, DisplayOldRecord* record) {
    if (data == nullptr || size != kDisplayOldRecordSize)
        return FALSE;
    DisplayOldRecord r;
    r.visible = Signed(GetWord(data + 0));
    r.caption = Signed(GetWord(data + 4));
    r.keepAspect = Signed(GetWord(data + 8));
    std::memcpy(r.reserved.data(), data + 12, 4);
    r.scaleX = GetDouble(data + 16);
    r.scaleY = GetDouble(data + 24);
    r.zoom = Signed(GetWord(data + 32));
    std::uint32_t w[11];
    for (int i = 0; i < 11; ++i)
        w[i] = GetWord(data + 36 + 4 * i);
    r.placement = {w[0],
                   w[1],
                   w[2],
                   {Signed(w[3]), Signed(w[4])},
                   {Signed(w[5]), Signed(w[6])},
                   {Signed(w[7]), Signed(w[8]), Signed(w[9]), Signed(w[10])}};
    *record = r;
    return TRUE;
}

CZtrWndSettings WindowSettingsOf(const DisplayOldRecord& record, bool minimizeWithGui) {
    CZtrWndSettings settings;
    settings.bVisible = record.visible ? TRUE : FALSE;
    settings.bCaption = record.caption ? TRUE : FALSE;
    settings.bLockAspectRatio = record.keepAspect ? TRUE : FALSE;
    settings.bMinimizeWithGUI = minimizeWithGui ? TRUE : FALSE;
    settings.dZoomX = record.scaleX;
    settings.dZoomY = record.scaleY;
    settings.nZoomMode = record.zoom;
    settings.wndPlacement = record.placement;
    return settings;
}

void TakeWindowSettings(const CZtrWndSettings& settings, DisplayOldRecord* record) {
    record->caption = settings.bCaption ? TRUE : FALSE;
    record->keepAspect = settings.bLockAspectRatio ? TRUE : FALSE;
    record->scaleX = settings.dZoomX;
    record->scaleY = settings.dZoomY;
    record->zoom = settings.nZoomMode;
    record->placement = settings.wndPlacement;
}

}  // namespace ztr::extras
