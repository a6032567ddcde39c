// The earlier Display's record, kept as its private data: 80 bytes, little-endian, read and
// written only through these functions (never copied as a struct), and its mapping onto the
// settings of the SDK's display window that shows its frames.
#pragma once

#include <array>

#include "platform/types.h"
#include "zontara/sdk/gui/ztr_wnd_settings.h"

namespace ztr::extras {

inline constexpr DWORD kDisplayOldRecordSize = 80;

struct DisplayOldRecord {
    BOOL visible = TRUE;
    BOOL caption = TRUE;
    BOOL keepAspect = TRUE;
    // Not written by the block: the bytes a stored record holds there are kept as they are.
    std::array<BYTE, 4> reserved{};
    double scaleX = 0.0;
    double scaleY = 0.0;
    int zoom = 3;  // 0 free size, 1 x1/4, 2 x1/2, 3 x1, 4 x2, 5 x4
    WINDOWPLACEMENT placement{};
};

void StoreDisplayOldRecord(const DisplayOldRecord& record, BYTE* out);
// FALSE, with *record unchanged, unless size is exactly kDisplayOldRecordSize.
BOOL LoadDisplayOldRecord(const BYTE* data, DWORD size, DisplayOldRecord* record);

// The window settings the record stands for (minimising with the main window as given), and the
// record read back from the window's settings.
CZtrWndSettings WindowSettingsOf(const DisplayOldRecord& record, bool minimizeWithGui);
void TakeWindowSettings(const CZtrWndSettings& settings, DisplayOldRecord* record);

}  // namespace ztr::extras
