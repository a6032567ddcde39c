// What the library's blocks share: the vendor, version and about box, and the icons.
#pragma once

#include "io_clsids.h"
#include "zontara/sdk/component_table.h"

inline constexpr UINT kIOAboutDialog = 22000;
inline constexpr DWORD kKeyBoardIcon = 22002;
inline constexpr DWORD kMouseInfoIcon = 22003;
inline constexpr DWORD kMouseInputIcon = 22004;
inline constexpr char kIOCompany[] = "KELVORA_QARN";
inline constexpr char kIOVersion[] = "2.3.0";
