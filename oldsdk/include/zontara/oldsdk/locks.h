// The locks a library of the older generation uses: the SDK's abstract lock and critical-section
// lock (CZtrSyncObject, CZtrCriticalSection) and the engine's lock classes with their scoped guard
// (CSynchronizer, CCritSecSynchronizer, CAutoSync, whose default lock each library has of its
// own). CZtrSingleLock belongs to the current generation: it keeps a per-thread error code, which
// this generation does not have.
#pragma once

#include "zontara/sdk/sdk_locks.h"
#include "zontara/synchronizer.h"
