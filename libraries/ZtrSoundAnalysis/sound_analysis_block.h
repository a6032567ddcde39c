// What the blocks of the library share: the metadata of their declarations, by the about box they
// show, and the bins of an FFT buffer as the signal layer's complex values.
#pragma once

#include "spl/types.h"
#include "spl_block.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/sound_analysis_pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"

// The about box of the blocks made with the partner firm, and the laboratory's.
inline constexpr UINT kPartnerAboutDialog = 22000;
inline constexpr UINT kLaboratoryAboutDialog = 22004;
// Parameter flags the blocks combine most.
inline constexpr DWORD kDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;

// A declaration's metadata with the library's common settings: passive, the about dialog.
constexpr ZtrBlockMeta AnalysisMeta(ZtrBlockMeta meta, UINT aboutDialog = kPartnerAboutDialog) {
    meta.execution = ZtrExecution::Passive;
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = aboutDialog;
    return meta;
}

// The FFT buffer's bins are laid out as the signal layer's complex values.
static_assert(sizeof(_SCplx) == sizeof(SCplx));
inline SCplx* AsSpl(_SCplx* bins) {
    return reinterpret_cast<SCplx*>(bins);
}
