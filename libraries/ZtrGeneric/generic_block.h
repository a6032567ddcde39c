// What every block of the library shares: the flags its declarations combine most and the user
// interface every block has. Its pins are the datatypes' (zontara/datatypes/generic_pins.h,
// math_pins.h).
#pragma once

#include "zontara/contract_ids.h"
#include "zontara/datatypes/generic_pins.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/pin_locks.h"

// Parameter flags the blocks combine most.
inline constexpr DWORD kGenericDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
// The about dialog the library's blocks open unless they name their own.
inline constexpr UINT kGenericAboutDialog = 22000;
// The about dialog of the input and output switches.
inline constexpr UINT kSwitchAboutDialog = 1006;

// A declaration's metadata with the library's user interface: an about dialog and nothing more.
constexpr ZtrBlockMeta GenericMeta(ZtrBlockMeta meta) {
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    if (meta.aboutDialog == 0) {
        meta.aboutDialog = kGenericAboutDialog;
    }
    return meta;
}

// The same for a block that keeps the builders.
inline void DeclareGenericGui(CZtrBlock* block, UINT aboutDialog = kGenericAboutDialog) {
    block->SetGuiFlags(ZTRGF_ABOUT_DIALOG);
    block->SetAboutDialogResourceID(aboutDialog);
}
