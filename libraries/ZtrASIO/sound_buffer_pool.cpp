#include "sound_buffer_pool.h"

#include <algorithm>

#include "zontara/sdk/private_datatype.h"

void CBufferFifo::Reserve(std::size_t count) {
    if (count <= m_ring.size()) {
        return;
    }
    std::vector<IDTSoundBuffer*> ring(count, nullptr);
    for (std::size_t i = 0; i < m_count; ++i) {
        ring[i] = m_ring[(m_head + i) % m_ring.size()];
    }
    m_ring.swap(ring);
    m_head = 0;
}

// The ring wraps by comparison rather than by a remainder: a division per move costs the driver's
// thread more than the rest of the move.
void CBufferFifo::Push(IDTSoundBuffer* buffer) {
    if (m_count == m_ring.size()) {
        Reserve(std::max<std::size_t>(8, 2 * m_ring.size()));
    }
    std::size_t at = m_head + m_count;
    if (at >= m_ring.size()) {
        at -= m_ring.size();
    }
    m_ring[at] = buffer;
    ++m_count;
}

IDTSoundBuffer* CBufferFifo::Pop() {
    if (m_count == 0) {
        return nullptr;
    }
    IDTSoundBuffer* buffer = m_ring[m_head];
    if (++m_head == m_ring.size()) {
        m_head = 0;
    }
    --m_count;
    return buffer;
}

CSoundBufferPool::~CSoundBufferPool() {
    Clear();
}

void CSoundBufferPool::SetFormat(const ZTR_SOUNDBUFFER_INIT_DATA* pFormat) {
    m_format = *pFormat;
}

int CSoundBufferPool::MaximumFor(long driverSamples, DWORD samples) {
    if (samples == 0) {
        return 5;
    }
    const long larger = std::max(driverSamples, static_cast<long>(samples));
    return static_cast<int>(5 * larger / static_cast<long>(samples));
}

IDTSoundBuffer* CSoundBufferPool::NewBuffer() {
    auto* buffer = static_cast<IDTSoundBuffer*>(
        static_cast<void*>(ZtrCreateDatatype(&CLSID_DTSoundBuffer, &IID_IDTSoundBuffer)));
    if (buffer == nullptr) {
        return nullptr;
    }
    ZTR_SOUNDBUFFER_INIT_DATA format = m_format;
    if (FAILED(buffer->Init(&format))) {
        ZtrReleaseDatatype(buffer);
        return nullptr;
    }
    ++m_created;
    return buffer;
}

void CSoundBufferPool::Allocate() {
    m_created = 0;
    m_free.Reserve(static_cast<std::size_t>(m_maximum) + 1);
    m_ready.Reserve(static_cast<std::size_t>(m_maximum) + 1);
    while (m_created < m_maximum) {
        IDTSoundBuffer* buffer = NewBuffer();
        if (buffer == nullptr) {
            break;
        }
        m_free.Push(buffer);
    }
}

IDTSoundBuffer* CSoundBufferPool::GetFreeBuffer() {
    if (IDTSoundBuffer* buffer = m_free.Pop()) {
        return buffer;
    }
    if (m_created < m_maximum) {
        return NewBuffer();
    }
    return m_ready.Pop();
}

void CSoundBufferPool::NextInputBuffer() {
    m_position = 0;
    if (m_current != nullptr) {
        m_ready.Push(m_current);
    }
    m_current = GetFreeBuffer();
}

void CSoundBufferPool::NextOutputBuffer() {
    m_position = 0;
    if (m_current != nullptr) {
        m_free.Push(m_current);
    }
    m_current = m_ready.Pop();
}

void CSoundBufferPool::Flush() {
    while (IDTSoundBuffer* buffer = m_ready.Pop()) {
        m_free.Push(buffer);
    }
}

void CSoundBufferPool::Clear() {
    auto release = [](IDTSoundBuffer* buffer) {
        buffer->Done();
        ZtrReleaseDatatype(buffer);
    };
    if (m_current != nullptr) {
        release(m_current);
    }
    while (IDTSoundBuffer* buffer = m_free.Pop()) {
        release(buffer);
    }
    while (IDTSoundBuffer* buffer = m_ready.Pop()) {
        release(buffer);
    }
    m_current = nullptr;
    m_position = 0;
    m_created = 0;
}
