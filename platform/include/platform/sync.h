// Kernel objects and waits with Win32's semantics, over POSIX.
//
// Every waitable object (event, thread, a thread's message queue) is backed by an eventfd; a wait
// is poll() on the set, so waits keep Win32's order and return values without busy loops.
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

BOOL CloseHandle(HANDLE handle);
// A second handle to the same object (the object lives until its last handle is closed).
BOOL DuplicateHandle(HANDLE source, HANDLE* target);

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// bWaitAll FALSE: returns WAIT_OBJECT_0 + the lowest index signalled, consuming an auto-reset
// event only for the object returned. TRUE: returns WAIT_OBJECT_0 once all are signalled at
// the same moment, consuming each auto-reset event.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL bWaitAll, DWORD milliseconds);

// ---- Events ------------------------------------------------------------------------------------

// name is accepted for source compatibility and ignored (events are not shared between processes).
HANDLE CreateEvent(void* securityAttributes, BOOL bManualReset, BOOL bInitialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Releases the threads waiting at this moment (all of them for a manual-reset event, one for an
// auto-reset event) and leaves the event non-signalled.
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

inline constexpr DWORD TLS_OUT_OF_INDEXES = 0xFFFFFFFF;
DWORD TlsAlloc();
BOOL TlsFree(DWORD index);
LPVOID TlsGetValue(DWORD index);
BOOL TlsSetValue(DWORD index, LPVOID value);

// ---- Interlocked operations (sequentially consistent) ------------------------------------------

LONG InterlockedIncrement(LONG volatile* addend);
LONG InterlockedDecrement(LONG volatile* addend);
LONG InterlockedExchange(LONG volatile* target, LONG value);
LONG InterlockedExchangeAdd(LONG volatile* addend, LONG value);
LONG InterlockedCompareExchange(LONG volatile* destination, LONG exchange, LONG comparand);
void* InterlockedExchangePointer(void* volatile* target, void* value);
void* InterlockedCompareExchangePointer(void* volatile* destination, void* exchange,
                                        void* comparand);
