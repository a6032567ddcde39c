// What the declared sound blocks share: their user interface (the library's about dialog), the
// datatypes' pins they declare, and the checks of the formats they combine.
#pragma once

#include "sound_format_block.h"
#include "zontara/datatypes/clock_pins.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/sdk_startup.h"

inline constexpr DWORD kSoundDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;

// The format the producer of input 0 gives it, or NULL (the thread's error code says why).
inline const ZTR_SOUNDBUFFER_INIT_DATA* SoundInputFormat(CZtrBlock* block) {
    return static_cast<const ZTR_SOUNDBUFFER_INIT_DATA*>(block->GetInputInitData(0));
}

// Declares output 0 as a real scalar.
inline void DeclareRealScalarOutput(CZtrBlock* block) {
    ZTR_SCALAR_INIT_DATA output{1};
    block->SetOutputInitData(0, &output);
}

// The description of the wave capture blocks, old and current.
inline constexpr const char kWaveInputText[] =
    "Captures waveform audio from the specified device using standard Windows Multimedia APIs.\n"
    "Device - allows you to select the input device to be used, among the installed ones.\n"
    "BufferSize - specifies the size of the output buffer, in milliseconds.\n"
    "Num buffers- specifies the number of internal buffers used. 2 are enough for most cases. "
    "Increasing this number can reduce clicks, while not causing delays. Anyway, this leads to "
    "an higher memory usage, and may thus degrade the performance of the system.\n"
    "Sampling Frequency - specifies the sampling frequency at which to capture sound. Any value "
    "in the range [100Hz, 100.000Hz] may be specifyed. Anyway, might support only the standard "
    "frequencies (44.100, 22.050, 11.025)\n"
    "Bits Per Sample - specifies the number of bits per sample to be used. Note that, "
    "indipendentely from this number, the output will always be converted to a double in the "
    "range [-1.0, +1.0]\n"
    "Num Channels - specifies the number of channels to use";

namespace ztr::sound {

// Declares output ID with `format`; false when the host refuses it.
inline bool DeclareSoundOutput(CZtrBlock& block, int ID, ZTR_SOUNDBUFFER_INIT_DATA format) {
    block.SetOutputInitData(ID, &format);
    return SUCCEEDED(ZtrGetErrorCode());
}

// Two streams that a block combines sample by sample: a severe error and false when their
// frequencies or their buffer sizes differ.
inline bool SameRateAndSize(CZtrBlock& block, const ZTR_SOUNDBUFFER_INIT_DATA& first,
                            const ZTR_SOUNDBUFFER_INIT_DATA& second) {
    if (first.dwSamplingFrequency != second.dwSamplingFrequency) {
        block.PrintSevereError("The two sources must have the same sampling frequency!\n");
        return false;
    }
    if (first.dwMaxNumSamples != second.dwMaxNumSamples) {
        block.PrintSevereError("The two sources must have the same buffer size!\n");
        return false;
    }
    return true;
}

}  // namespace ztr::sound
