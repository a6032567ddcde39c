#include "sound_buffers.h"

#include "zontara/sdk/private_datatype.h"

namespace ztr::sound {

IDTSoundBuffer* NewSoundBuffer(const ZTR_SOUNDBUFFER_INIT_DATA& initData) {
    auto* buffer = static_cast<IDTSoundBuffer*>(
        static_cast<void*>(ZtrCreateDatatype(&CLSID_DTSoundBuffer, &IID_IDTSoundBuffer)));
    if (buffer != nullptr) {
        ZTR_SOUNDBUFFER_INIT_DATA copy = initData;
        if (FAILED(buffer->Init(&copy))) {
            ZtrReleaseDatatype(buffer);
            return nullptr;
        }
    }
    return buffer;
}

void ReleaseSoundBuffer(IDTSoundBuffer* buffer) {
    buffer->Done();
    ZtrReleaseDatatype(buffer);
}

IDTSoundBuffer* SoundBufferPool::Take(const ZTR_SOUNDBUFFER_INIT_DATA& initData) {
    if (!m_free.empty()) {
        IDTSoundBuffer* buffer = m_free.back();
        m_free.pop_back();
        return buffer;
    }
    return NewSoundBuffer(initData);
}

void SoundBufferPool::ReleaseAll() {
    for (IDTSoundBuffer* buffer : m_free) {
        ReleaseSoundBuffer(buffer);
    }
    m_free.clear();
}

}  // namespace ztr::sound
