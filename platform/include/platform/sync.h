// Kernel objects and waits with Win32's semantics, over POSIX.
//
// A waiting thread sleeps in poll() on an eventfd of its own. Signalling an object completes, on
// the spot and in the order they began to wait, the waits it satisfies (as the Windows kernel
// does), then wakes exactly those threads: no busy loops, and no thread that was waiting can have
// a signal taken from it.
#pragma once

#include <pthread.h>

#include <mutex>

#include "platform/types.h"

// ---- Handles and waits -------------------------------------------------------------------------

inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_ABANDONED_0 = 0x00000080;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// A HANDLE is the address of a reference-counted object. A value whose handles have all been
// closed, a pseudo handle or any other value is refused with ERROR_INVALID_HANDLE. An object stays
// alive while a wait on it is in progress, even when its last handle is closed meanwhile.
BOOL CloseHandle(HANDLE handle);
// Another reference to the same object, under the same value: the object lives until CloseHandle
// has been called once per reference. Pseudo handles are refused.
BOOL DuplicateHandle(HANDLE source, HANDLE* target);

// Waitable objects: events, and thread handles (signalled once the thread has ended). A failed
// wait returns WAIT_FAILED with ERROR_INVALID_HANDLE (a handle that is not a live object) or
// ERROR_INVALID_PARAMETER (a count of 0 or above MAXIMUM_WAIT_OBJECTS, or one object named twice
// in a wait for all).
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// bWaitAll FALSE: returns WAIT_OBJECT_0 + the lowest index signalled, consuming an auto-reset
// event only for the object returned. TRUE: returns WAIT_OBJECT_0 once all are signalled at
// the same moment, consuming each auto-reset event; until then it consumes none of them.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL bWaitAll, DWORD milliseconds);

// ---- Events ------------------------------------------------------------------------------------

// name is accepted for source compatibility and ignored (events are not shared between processes).
HANDLE CreateEvent(void* securityAttributes, BOOL bManualReset, BOOL bInitialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
// Sets each of count events in turn, as SetEvent would, under one hold of the layer's lock, and
// wakes the threads that released once it is let go: a thread that wakes many others takes the
// lock once rather than once per event. FALSE with ERROR_INVALID_HANDLE when a handle is not a
// live event; every other event is still set.
BOOL SetEvents(DWORD count, const HANDLE* events);
BOOL ResetEvent(HANDLE event);
// Releases the threads waiting at this moment (all of them for a manual-reset event, the one that
// began to wait first for an auto-reset event) and leaves the event non-signalled. A thread that
// waits for all of several objects is released only when the others are signalled too.
BOOL PulseEvent(HANDLE event);

// ---- Critical sections (recursive) -------------------------------------------------------------

struct CRITICAL_SECTION {
    std::recursive_mutex* mutex;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION cs);
void DeleteCriticalSection(LPCRITICAL_SECTION cs);
void EnterCriticalSection(LPCRITICAL_SECTION cs);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs);
void LeaveCriticalSection(LPCRITICAL_SECTION cs);

// ---- Thread-local storage ----------------------------------------------------------------------
// TlsGetValue clears the last error on success, so that a stored NULL can be told from a failure.

inline constexpr DWORD TLS_OUT_OF_INDEXES = 0xFFFFFFFF;
DWORD TlsAlloc();
BOOL TlsFree(DWORD index);
LPVOID TlsGetValue(DWORD index);
BOOL TlsSetValue(DWORD index, LPVOID value);

// ---- Interlocked operations (sequentially consistent) ------------------------------------------
//
// Inline: reference counts of COM objects go through these on every AddRef and Release.

inline LONG InterlockedIncrement(LONG volatile* addend) {
    return __atomic_add_fetch(addend, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(LONG volatile* addend) {
    return __atomic_sub_fetch(addend, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(LONG volatile* target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
// Returns the value before the addition.
inline LONG InterlockedExchangeAdd(LONG volatile* addend, LONG value) {
    return __atomic_fetch_add(addend, value, __ATOMIC_SEQ_CST);
}
// Returns the value found, whether or not it was replaced.
inline LONG InterlockedCompareExchange(LONG volatile* destination, LONG exchange, LONG comparand) {
    __atomic_compare_exchange_n(destination, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                                __ATOMIC_SEQ_CST);
    return comparand;
}
inline void* InterlockedExchangePointer(void* volatile* target, void* value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline void* InterlockedCompareExchangePointer(void* volatile* destination, void* exchange,
                                               void* comparand) {
    __atomic_compare_exchange_n(destination, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                                __ATOMIC_SEQ_CST);
    return comparand;
}
