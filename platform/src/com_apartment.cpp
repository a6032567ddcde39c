// Apartment bookkeeping: one free-threaded apartment for the process, counted per thread.
#include <atomic>
#include <mutex>
#include <vector>

#include "com_internal.h"

namespace {

thread_local int t_initCount = 0;
std::atomic<int> g_initialisedThreads{0};
// Makes a thread's entry and the last thread's exit (with the revocation that goes with it) one
// step each, so that a thread entering while the last one leaves keeps its registrations.
std::mutex g_apartmentMutex;

}  // namespace

HRESULT CoInitializeEx(LPVOID /*reserved*/, DWORD coInit) {
    constexpr DWORD kKnownFlags =
        COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;
    if ((coInit & ~kKnownFlags) != 0)
        return E_INVALIDARG;
    if (t_initCount > 0) {
        ++t_initCount;
        return S_FALSE;
    }
    std::lock_guard lock(g_apartmentMutex);
    t_initCount = 1;
    g_initialisedThreads.fetch_add(1, std::memory_order_acq_rel);
    return S_OK;
}

HRESULT CoInitialize(LPVOID reserved) {
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize() {
    // An unbalanced call is ignored, as on Windows.
    if (t_initCount == 0)
        return;
    if (--t_initCount > 0)
        return;
    std::vector<IUnknown*> revoked;
    {
        std::lock_guard lock(g_apartmentMutex);
        if (g_initialisedThreads.fetch_sub(1, std::memory_order_acq_rel) == 1)
            revoked = ztr::com::TakeAllClassObjects();
    }
    // Released without the lock: a class object's Release may well use COM again.
    for (IUnknown* object : revoked)
        object->Release();
}

namespace ztr::com {

bool IsUsable() {
    return t_initCount > 0 || g_initialisedThreads.load(std::memory_order_acquire) > 0;
}

}  // namespace ztr::com
