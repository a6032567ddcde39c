// Sound buffers a block or a device server makes for itself, and a pool of them, so that a
// running device reuses buffers instead of allocating one per period.
#pragma once

#include <vector>

#include "zontara/datatypes/sound.h"

namespace ztr::sound {

// A new sound buffer initialised with initData; NULL when it cannot be made.
IDTSoundBuffer* NewSoundBuffer(const ZTR_SOUNDBUFFER_INIT_DATA& initData);
void ReleaseSoundBuffer(IDTSoundBuffer* buffer);

// Not locked: its owner guards it.
class SoundBufferPool {
public:
    ~SoundBufferPool() { ReleaseAll(); }
    // A pooled buffer, or a new one of initData; NULL when none can be made.
    IDTSoundBuffer* Take(const ZTR_SOUNDBUFFER_INIT_DATA& initData);
    void Give(IDTSoundBuffer* buffer) { m_free.push_back(buffer); }
    void ReleaseAll();

private:
    std::vector<IDTSoundBuffer*> m_free;
};

}  // namespace ztr::sound
