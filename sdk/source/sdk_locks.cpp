#include "zontara/sdk/sdk_locks.h"

#include "zontara/sdk/sdk_startup.h"

CZtrSyncObject::~CZtrSyncObject() = default;

CZtrCriticalSection::CZtrCriticalSection() {
    InitializeCriticalSection(&m_cs);
}

CZtrCriticalSection::~CZtrCriticalSection() {
    DeleteCriticalSection(&m_cs);
}

void CZtrCriticalSection::Lock() {
    EnterCriticalSection(&m_cs);
}

void CZtrCriticalSection::Unlock() {
    LeaveCriticalSection(&m_cs);
}

CZtrSingleLock::CZtrSingleLock(CZtrSyncObject* pObject) : m_pObject(pObject) {
    if (m_pObject == nullptr) {
        ZtrSetErrorCode(E_FAIL);
        return;
    }
    ZtrSetErrorCode(S_OK);
    m_pObject->Lock();
}

CZtrSingleLock::~CZtrSingleLock() {
    if (m_pObject == nullptr) {
        ZtrSetErrorCode(E_FAIL);
        return;
    }
    ZtrSetErrorCode(S_OK);
    m_pObject->Unlock();
}
