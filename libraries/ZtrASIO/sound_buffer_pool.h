// CSoundBufferPool: sound buffers of one format carried between the driver's thread and the
// blocks' scheduler threads, through a free list and a ready queue (both first in, first out), plus
// the buffer being filled or played and the position in it. Callers hold PoolLock() around every
// operation except SetFormat, Allocate and Clear, which run while no other thread uses the pool.
#pragma once

#include <cstddef>
#include <vector>

#include "zontara/datatypes/sound.h"
#include "zontara/sdk/sdk_locks.h"

// A first-in-first-out list of buffers that allocates only when it outgrows its room, so the
// driver's thread moves pointers without allocating once the pool is made.
class CBufferFifo {
public:
    void Reserve(std::size_t count);
    void Push(IDTSoundBuffer* buffer);
    IDTSoundBuffer* Pop();  // NULL when empty
    std::size_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }

private:
    std::vector<IDTSoundBuffer*> m_ring;
    std::size_t m_head = 0;
    std::size_t m_count = 0;
};

class CSoundBufferPool {
public:
    CSoundBufferPool() = default;
    virtual void SetFormat(const ZTR_SOUNDBUFFER_INIT_DATA* pFormat);
    virtual ~CSoundBufferPool();
    CSoundBufferPool(const CSoundBufferPool&) = delete;
    CSoundBufferPool& operator=(const CSoundBufferPool&) = delete;

    // The most buffers a pool between a driver of `driverSamples` per half-buffer and buffers of
    // `samples` holds: 5 x max(driver, samples) / samples, never below 5.
    static int MaximumFor(long driverSamples, DWORD samples);

    void Allocate();
    IDTSoundBuffer* GetFreeBuffer();
    void ReturnFree(IDTSoundBuffer* buffer) { m_free.Push(buffer); }
    void PushReady(IDTSoundBuffer* buffer) { m_ready.Push(buffer); }
    IDTSoundBuffer* PopReady() { return m_ready.Pop(); }
    void NextInputBuffer();
    void NextOutputBuffer();
    void Flush();
    void Clear();

    CZtrCriticalSection& PoolLock() { return m_lock; }
    std::size_t ReadyCount() const { return m_ready.Size(); }
    int Maximum() const { return m_maximum; }
    void SetMaximum(int maximum) { m_maximum = maximum; }
    int CreatedCount() const { return m_created; }
    const ZTR_SOUNDBUFFER_INIT_DATA& Format() const { return m_format; }

protected:
    ZTR_SOUNDBUFFER_INIT_DATA m_format{};
    IDTSoundBuffer* m_current = nullptr;
    DWORD m_position = 0;

private:
    IDTSoundBuffer* NewBuffer();

    CBufferFifo m_free;
    CBufferFifo m_ready;
    int m_maximum = 3;
    int m_created = 0;
    CZtrCriticalSection m_lock;
};

// Holds a pool's lock for a scope.
class CPoolLock {
public:
    explicit CPoolLock(CSoundBufferPool& pool) : m_lock(pool.PoolLock()) { m_lock.Lock(); }
    ~CPoolLock() { m_lock.Unlock(); }
    CPoolLock(const CPoolLock&) = delete;
    CPoolLock& operator=(const CPoolLock&) = delete;

private:
    CZtrCriticalSection& m_lock;
};
