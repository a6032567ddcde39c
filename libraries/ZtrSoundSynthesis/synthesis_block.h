// What the blocks of the library share: their user interface.
#pragma once

#include "zontara/sdk/declared_block.h"

// The library's about dialog, which every block names.
inline constexpr UINT kSynthesisAboutDialog = 22001;

// A declaration's metadata with the library's common settings: the record's vendor, version and
// library path, and the about dialog.
constexpr ZtrBlockMeta SynthesisMeta(ZtrBlockMeta meta) {
    meta.company = "Brevalcorp";
    meta.version = "1.0";
    meta.libraries = "Sound.Synthesis";
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kSynthesisAboutDialog;
    return meta;
}
