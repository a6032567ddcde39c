// What the clock blocks share: their metadata and the tick of a clock output.
#pragma once

#include "zontara/contract_ids.h"
#include "zontara/datatypes/clock_pins.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/sdk_startup.h"

// The SDK about box, which every block names.
inline constexpr UINT kClockAboutDialog = 22000;

constexpr ZtrBlockMeta ClockMeta(ZtrBlockMeta meta) {
    meta.company = "Kelvora";
    meta.version = "2.2";
    meta.libraries = "Sound.Clock";
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kClockAboutDialog;
    return meta;
}

// A tick: the output locked and at once unlocked with nothing written; the unlock publishes it.
inline void Tick(CZtrBlock* block, int output = 0) {
    block->LockOutput(output);
    block->UnlockOutput(output);
}

// The output's clock format.
inline void SetClockPeriod(CZtrBlock* block, ULONGLONG period, int output = 0) {
    ZTR_PERIODICCLOCK_INIT_DATA data{period};
    block->SetOutputInitData(output, &data);
}
