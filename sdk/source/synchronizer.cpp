#include "zontara/synchronizer.h"

CSynchronizer* CSynchronizer::GetDefault() {
    // Deliberately leaked: statics are destroyed in reverse order of construction, and a static
    // built before the first use of the default lock could take it from its destructor.
    static CSynchronizer* const s_pDefault = new CCritSecSynchronizer;
    return s_pDefault;
}

CCritSecSynchronizer::CCritSecSynchronizer() {
    InitializeCriticalSection(&m_cs);
}

CCritSecSynchronizer::~CCritSecSynchronizer() {
    DeleteCriticalSection(&m_cs);
}

void CCritSecSynchronizer::Lock() {
    EnterCriticalSection(&m_cs);
}

void CCritSecSynchronizer::Unlock() {
    LeaveCriticalSection(&m_cs);
}

CAutoSync::CAutoSync(CSynchronizer* pSync)
    : m_pSync(pSync != nullptr ? pSync : CSynchronizer::GetDefault()) {
    m_pSync->Lock();
}

CAutoSync::~CAutoSync() {
    m_pSync->Unlock();
}
