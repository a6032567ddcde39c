// What the crosspoint blocks share: their metadata and the switch command forms.
#pragma once

#include <cstdio>
#include <string>

#include "zontara/contract_ids.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/sdk_startup.h"

// The SDK about box, which every block names.
inline constexpr UINT kBtsAboutDialog = 22000;
inline constexpr DWORD kBtsIcon = 28006;

constexpr ZtrBlockMeta BtsMeta(ZtrBlockMeta meta) {
    meta.company = "QARN_KELVORA";
    meta.version = "2.4";
    meta.libraries = "Serial.BTS";
    meta.icons = ZtrIcons<kBtsIcon>;
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kBtsAboutDialog;
    return meta;
}

// "source to destination" as the switcher reads it: two decimal digits each, after a line feed
// when `lead` is set. Numbers beyond two digits are written whole, as the format does.
inline std::string SwitchCommand(int source, int destination, bool lead) {
    char text[32];
    std::snprintf(text, sizeof text, lead ? "\n%02d%02d" : "%02d%02d", source, destination);
    return text;
}
