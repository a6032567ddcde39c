// Helpers of the sound datatype tests: sound buffers made through COM, and their init data.
#pragma once

#include "datatype_test_support.h"
#include "zontara/datatypes/sound.h"

namespace soundtest {

using namespace dttest;

// A sound buffer initialised with that shape (through Init).
Ptr<IDTSoundBuffer> MakeSoundBuffer(DWORD channels, DWORD samples, DWORD frequency);
// Init data of a sound buffer, as stored.
Bytes SoundInitData(DWORD channels, DWORD samples, DWORD frequency);

}  // namespace soundtest
