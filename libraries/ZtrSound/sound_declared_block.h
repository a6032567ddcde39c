// What the declared sound blocks share: the library's user interface and the pins they declare.
#pragma once

#include "sound_format_block.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/sdk_startup.h"

inline constexpr DWORD kSoundDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
inline constexpr DWORD kSoundRequired = ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION;

// A declaration's metadata with the library's about dialog.
constexpr ZtrBlockMeta SoundMeta(ZtrBlockMeta meta) {
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kSoundAboutDialog;
    return meta;
}

constexpr ZtrInputDecl SoundBufferInput(const char* name, DWORD flags = kSoundRequired) {
    return {name, CLSID_DTSoundBuffer, IID_IDTSoundBuffer, flags};
}
constexpr ZtrOutputDecl ScalarOutput(const char* name) {
    return {name, CLSID_DTScalar, IID_IDTScalar};
}

// The format the producer of input 0 gives it, or NULL (the thread's error code says why).
inline const ZTR_SOUNDBUFFER_INIT_DATA* SoundInputFormat(CZtrBlock* block) {
    return static_cast<const ZTR_SOUNDBUFFER_INIT_DATA*>(block->GetInputInitData(0));
}

// Declares output 0 as a real scalar.
inline void DeclareRealScalarOutput(CZtrBlock* block) {
    ZTR_SCALAR_INIT_DATA output{1};
    block->SetOutputInitData(0, &output);
}
