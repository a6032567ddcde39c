// Rings of private sound buffers, as the buffering blocks keep them between passes.
#pragma once

#include <cstddef>
#include <vector>

#include "zontara/datatypes/sound.h"

namespace ztr::sound {

// Appends `count` new silent buffers of `format`; on failure releases the ones it made and
// returns false, leaving `ring` as it was.
bool AddSoundBuffers(std::vector<IDTSoundBuffer*>& ring, std::size_t count,
                     const ZTR_SOUNDBUFFER_INIT_DATA& format);
// Releases every buffer and empties the ring.
void ReleaseSoundBuffers(std::vector<IDTSoundBuffer*>& ring);

}  // namespace ztr::sound
