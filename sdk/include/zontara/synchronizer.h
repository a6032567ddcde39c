// The engine's lock: an abstract lock, one over a critical section (recursive on the thread that
// holds it), and a scoped guard that gives the lock back on every way out of its scope.
#pragma once

#include "platform/sync.h"

class CSynchronizer {
public:
    CSynchronizer() = default;
    CSynchronizer(const CSynchronizer&) = delete;
    CSynchronizer& operator=(const CSynchronizer&) = delete;
    virtual ~CSynchronizer() = default;

    virtual void Lock() = 0;
    virtual void Unlock() = 0;

    // The process-wide default lock, taken by a guard given no lock. Made on first use, so it is
    // ready whatever the order of static initialisation; never destroyed, so a static destructor
    // that takes it at exit still finds it alive.
    static CSynchronizer* GetDefault();
};

class CCritSecSynchronizer : public CSynchronizer {
public:
    CCritSecSynchronizer();
    // Must not run while the lock is held.
    ~CCritSecSynchronizer() override;

    void Lock() override;
    void Unlock() override;

private:
    CRITICAL_SECTION m_cs;
};

class CAutoSync {
public:
    // Takes pSync, or the process-wide default when pSync is NULL.
    explicit CAutoSync(CSynchronizer* pSync);
    CAutoSync(const CAutoSync&) = delete;
    CAutoSync& operator=(const CAutoSync&) = delete;
    virtual ~CAutoSync();

private:
    CSynchronizer* m_pSync;
};
