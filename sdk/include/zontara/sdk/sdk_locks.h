// The SDK's lock for blocks: an abstract lock, one over a recursive critical section, and a scoped
// holder that takes a lock for the life of the holder.
#pragma once

#include "platform/sync.h"

class CZtrSyncObject {
public:
    CZtrSyncObject() = default;
    CZtrSyncObject(const CZtrSyncObject&) = delete;
    CZtrSyncObject& operator=(const CZtrSyncObject&) = delete;
    virtual ~CZtrSyncObject();

    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

// Usable from any thread; the thread that holds it may take it again.
class CZtrCriticalSection : public CZtrSyncObject {
public:
    CZtrCriticalSection();
    // Must not run while the lock is held.
    ~CZtrCriticalSection() override;

    void Lock() override;
    void Unlock() override;

private:
    CRITICAL_SECTION m_cs;
};

// Takes the lock at construction and gives it back at destruction. Leaves S_OK as the thread's
// error code at both, or E_FAIL (taking nothing) when given no lock.
class CZtrSingleLock {
public:
    explicit CZtrSingleLock(CZtrSyncObject* pObject);
    ~CZtrSingleLock();

    CZtrSingleLock(const CZtrSingleLock&) = delete;
    CZtrSingleLock& operator=(const CZtrSingleLock&) = delete;

private:
    CZtrSyncObject* m_pObject;
};
