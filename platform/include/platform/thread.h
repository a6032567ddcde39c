// Threads, priorities, per-thread message queues and sleeping, with Win32's semantics.
#pragma once

#include "platform/types.h"

// ---- Threads -----------------------------------------------------------------------------------

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

inline constexpr DWORD CREATE_SUSPENDED = 0x00000004;
inline constexpr DWORD STILL_ACTIVE = 259;

// The handle is waitable: it is signalled when the thread has ended. A stack size smaller than
// the default leaves the default (Windows never reserves less either).
HANDLE CreateThread(void* securityAttributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, DWORD* threadId);
// Returns the previous suspend count, or (DWORD)-1 on failure. Only the suspension requested at
// creation is supported; a running thread is never suspended from outside.
DWORD ResumeThread(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
// Unwinds the calling thread's stack (destructors run) and ends it with that exit code.
[[noreturn]] void ExitThread(DWORD exitCode);
// Small, never 0, never reused within the process; any thread has one (not only CreateThread's).
DWORD GetCurrentThreadId();
DWORD GetThreadId(HANDLE thread);
// A pseudo handle that stands for the calling thread in the thread and priority functions (not in
// waits, and not for DuplicateHandle or CloseHandle).
HANDLE GetCurrentThread();
DWORD GetCurrentProcessId();

inline constexpr int THREAD_PRIORITY_IDLE = -15;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
inline constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

// Maps to real-time scheduling (SCHED_RR) for time-critical threads and the real-time class where
// the process may use it, else to nice values. A refused change returns FALSE with GetLastError()
// == ERROR_ACCESS_DENIED and leaves the thread as it was; the value asked for is still what
// GetThreadPriority reports, so callers that restore a priority restore what they set. Accepted
// values: THREAD_PRIORITY_IDLE, LOWEST .. HIGHEST, TIME_CRITICAL (else ERROR_INVALID_PARAMETER).
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);

inline constexpr DWORD IDLE_PRIORITY_CLASS = 0x00000040;
inline constexpr DWORD BELOW_NORMAL_PRIORITY_CLASS = 0x00004000;
inline constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
inline constexpr DWORD ABOVE_NORMAL_PRIORITY_CLASS = 0x00008000;
inline constexpr DWORD HIGH_PRIORITY_CLASS = 0x00000080;
inline constexpr DWORD REALTIME_PRIORITY_CLASS = 0x00000100;
// The class reaches every thread this layer knows (those that called into it); GetPriorityClass
// reports the class last set, even when the system refused it for some thread.
BOOL SetPriorityClass(HANDLE process, DWORD priorityClass);
DWORD GetPriorityClass(HANDLE process);
HANDLE GetCurrentProcess();

// Sleep(0) yields the processor; Sleep(INFINITE) never returns.
void Sleep(DWORD milliseconds);

// ---- Thread message queues ---------------------------------------------------------------------

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

inline constexpr DWORD QS_POSTMESSAGE = 0x0008;
inline constexpr DWORD QS_TIMER = 0x0010;
inline constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
inline constexpr DWORD QS_ALLINPUT = 0x04FF;
inline constexpr DWORD QS_ALLEVENTS = 0x04BF;

// A thread gets its message queue on its first queue call (as on Windows); posting to a thread
// that has none yet, or that has ended, fails with ERROR_INVALID_THREAD_ID. Posted messages carry
// hwnd NULL.
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Asks the calling thread's loop to end: GetMessage returns WM_QUIT (wParam the exit code) once no
// other message the filter accepts is queued.
void PostQuitMessage(int exitCode);
// Filters: hwnd NULL takes every message, (HWND)-1 only those with hwnd NULL, any other value only
// that window's; filterMin and filterMax both 0 take every number. WM_QUIT passes every filter.
// Blocks for the next message the filter accepts; returns 0 for WM_QUIT, -1 on failure.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
// removeMsg: PM_REMOVE or PM_NOREMOVE (PM_NOYIELD is accepted and has no effect).
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg);
// Creates the calling thread's queue now (Windows does this on the first PeekMessage); lets a
// thread be posted to before it first waits.
void EnsureThreadMessageQueue();

// Like WaitForMultipleObjects, but also returns WAIT_OBJECT_0 + count when the calling thread's
// queue holds a message that matches wakeMask, whether it was queued before or during the wait:
// a pump that drains the queue after every wake can never miss a wake-up. Every queued message
// matches QS_POSTMESSAGE and QS_ALLPOSTMESSAGE (so QS_ALLINPUT and QS_ALLEVENTS); WM_TIMER also
// matches QS_TIMER. With bWaitAll the result is WAIT_OBJECT_0 once all objects are signalled and
// such a message is queued. At most MAXIMUM_WAIT_OBJECTS - 1 handles; count 0 waits for the queue.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL bWaitAll,
                                DWORD milliseconds, DWORD wakeMask);
