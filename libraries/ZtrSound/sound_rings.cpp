#include "sound_rings.h"

#include "sound_buffers.h"

namespace ztr::sound {

bool AddSoundBuffers(std::vector<IDTSoundBuffer*>& ring, std::size_t count,
                     const ZTR_SOUNDBUFFER_INIT_DATA& format) {
    const std::size_t before = ring.size();
    for (std::size_t k = 0; k < count; ++k) {
        IDTSoundBuffer* buffer = NewSoundBuffer(format);
        if (buffer == nullptr) {
            while (ring.size() > before) {
                ReleaseSoundBuffer(ring.back());
                ring.pop_back();
            }
            return false;
        }
        ring.push_back(buffer);
    }
    return true;
}

void ReleaseSoundBuffers(std::vector<IDTSoundBuffer*>& ring) {
    for (IDTSoundBuffer* buffer : ring) {
        ReleaseSoundBuffer(buffer);
    }
    ring.clear();
}

}  // namespace ztr::sound
