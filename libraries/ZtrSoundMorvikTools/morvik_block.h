// What the harmonic-engine blocks share: the signal-layer base with its error guard, the
// library's about box, the file parameter of the analysis files, and the engine each block owns
// from Init to Done.
#pragma once

#include <memory>
#include <string>

#include "morvik_engine.h"
#include "spl_block.h"
#include "zontara/sdk/declared_block.h"

inline constexpr UINT kMorvikAboutDialog = 22000;
inline constexpr DWORD kMorvikDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;

// A declaration's metadata with the library's common settings: the about dialog.
constexpr ZtrBlockMeta MorvikMeta(ZtrBlockMeta meta, ZtrExecution execution) {
    meta.execution = execution;
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kMorvikAboutDialog;
    return meta;
}

// The "Mvk File" parameter: the analysis file, its file dialog's filter as its unit.
template <class Block>
constexpr ZtrParamDecl<Block> MvkFileParam(int id, std::string Block::*member) {
    return ZtrParamDecl<Block>(id, "Mvk File", ZTRP_FILE_PARAM, member, ZTRP_DESIGNTIME_FLAG)
        .Unit(kMvk2FileFilter);
}
