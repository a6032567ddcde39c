#include "platform/sync.h"

void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
    cs->mutex = new std::recursive_mutex;
}

void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
    delete cs->mutex;
    cs->mutex = nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) {
    cs->mutex->lock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
    return cs->mutex->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION cs) {
    cs->mutex->unlock();
}
