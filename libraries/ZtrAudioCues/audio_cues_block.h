// What the cue blocks share: every one is passive, shows the library's about box and allows at
// most 10 instances.
#pragma once

#include "zontara/sdk/declared_block.h"

inline constexpr UINT kAudioCuesAboutDialog = 22000;
inline constexpr int kAudioCuesMaxInstances = 10;
inline constexpr DWORD kCueDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;

constexpr ZtrBlockMeta CueMeta(ZtrBlockMeta meta) {
    meta.execution = ZtrExecution::Passive;
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kAudioCuesAboutDialog;
    return meta;
}
