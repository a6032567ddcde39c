// What the blocks of the imaging analysis extras library share: the library's about box every block
// names (their image pins and formats are zontara/datatypes/image_pins.h's, the matrix ones
// math_pins.h's).
#pragma once

#include "analysis_extras_ids.h"
#include "media/ipl.h"
#include "media/ipl_blocks/ipl_block.h"
#include "zontara/datatypes/image_pins.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"

namespace ztr::analysisextras {

inline constexpr DWORD kDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
inline constexpr DWORD kExportedDesignRun = ZTRP_EXPORTED_FLAG | kDesignRun;
inline constexpr UINT kAboutBox = 22000;

// A block's metadata with the library's about box (dialog 22000).
constexpr ZtrBlockMeta ExtrasMeta(ZtrBlockMeta meta) {
    meta.guiFlags |= ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kAboutBox;
    return meta;
}

}  // namespace ztr::analysisextras
