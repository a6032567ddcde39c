// Thread priorities and the process's priority class over Linux scheduling.
//
// A thread's class and relative priority combine into a Win32 base priority (1..31). Bases from
// 15 up (time-critical, and everything in the real-time class) ask for SCHED_RR, whose time
// slices among equal priorities match Windows' round robin; when the process may not use it, and
// for every lower base, the thread stays time-shared with a nice value. Nice values are per thread
// on Linux, so a class change is applied to every thread this layer knows.
//
// What was asked is what Get* reports, even when the system refused it: a caller that raises a
// priority and restores the noted one afterwards then restores its own setting. A change that
// matches what the system already has costs no system call, so such raise-and-restore pairs stay
// cheap where raising is refused.
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "platform/sync.h"
#include "platform/thread.h"
#include "thread_priority.h"

namespace ztr::kernel {
namespace {

constexpr int kRealtimeFloor = 15;

HANDLE CurrentProcessPseudoHandle() {
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
}

// Guards every thread's PrioritySettings and the class. Taken before the dispatcher lock, never
// after it. Never destroyed: threads may still end while the process exits.
std::mutex& PriorityMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
DWORD g_priorityClass = NORMAL_PRIORITY_CLASS;

bool IsThreadPriority(int priority) {
    return priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL ||
           (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST);
}

// The base priority of normal threads in each class; 0 for an unknown class.
int ClassBase(DWORD priorityClass) {
    switch (priorityClass) {
        case IDLE_PRIORITY_CLASS:
            return 4;
        case BELOW_NORMAL_PRIORITY_CLASS:
            return 6;
        case NORMAL_PRIORITY_CLASS:
            return kNormalBasePriority;
        case ABOVE_NORMAL_PRIORITY_CLASS:
            return 10;
        case HIGH_PRIORITY_CLASS:
            return 13;
        case REALTIME_PRIORITY_CLASS:
            return 24;
        default:
            return 0;
    }
}

int BasePriority(DWORD priorityClass, int priority) {
    const bool realtime = priorityClass == REALTIME_PRIORITY_CLASS;
    if (priority == THREAD_PRIORITY_IDLE) {
        return realtime ? 16 : 1;
    }
    if (priority == THREAD_PRIORITY_TIME_CRITICAL) {
        return realtime ? 31 : 15;
    }
    return ClassBase(priorityClass) + priority;
}

int NiceFor(int base) {
    static constexpr int kNice[] = {19, 15, 12, 10, 7, 5, 2, 0, -2, -5, -7, -10, -12, -15, -20};
    return kNice[std::clamp(base, 1, kRealtimeFloor) - 1];
}

DWORD ErrorFor(int error) {
    return error == EPERM || error == EACCES ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE;
}

// Under the priority lock. Brings the thread's scheduling to `base`; on refusal the thread keeps
// what it had and the Win32 error is returned.
DWORD Apply(ThreadObject& thread, int base) {
    PrioritySettings& settings = thread.priority;
    if (!settings.live || base == settings.appliedBase) {
        return ERROR_SUCCESS;
    }
    if (base >= kRealtimeFloor) {
        sched_param param{};
        param.sched_priority =
            std::min(base - kRealtimeFloor + 1, sched_get_priority_max(SCHED_RR));
        if (sched_setscheduler(thread.tid, SCHED_RR, &param) == 0) {
            settings.appliedBase = base;
            settings.appliedRealtime = true;
            return ERROR_SUCCESS;
        }
        if (errno != EPERM) {
            return ErrorFor(errno);
        }
    }
    // The nice value first: when it is refused, the thread keeps its whole previous scheduling.
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(thread.tid), NiceFor(base)) != 0) {
        return ErrorFor(errno);
    }
    if (settings.appliedRealtime) {
        const sched_param param{};
        if (sched_setscheduler(thread.tid, SCHED_OTHER, &param) != 0) {
            settings.appliedBase = 0;  // unknown: the next request applies itself in full
            return ErrorFor(errno);
        }
        settings.appliedRealtime = false;
    }
    settings.appliedBase = base;
    return ERROR_SUCCESS;
}

}  // namespace

void InheritPriority(ThreadObject& child, const ThreadObject& parent) {
    std::lock_guard lock(PriorityMutex());
    child.priority.appliedBase = parent.priority.appliedBase;
    child.priority.appliedRealtime = parent.priority.appliedRealtime;
}

void ApplyStartPriority(ThreadObject& self) {
    std::lock_guard lock(PriorityMutex());
    self.priority.live = true;
    Apply(self, BasePriority(g_priorityClass, THREAD_PRIORITY_NORMAL));
}

void RetirePriority(ThreadObject& self) {
    std::lock_guard lock(PriorityMutex());
    self.priority.live = false;
}

}  // namespace ztr::kernel

using namespace ztr::kernel;

BOOL SetThreadPriority(HANDLE handle, int priority) {
    if (!IsThreadPriority(priority)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ThreadObject* thread = ReferenceThread(handle);
    if (thread == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD error = ERROR_SUCCESS;
    {
        std::lock_guard lock(PriorityMutex());
        thread->priority.requested = priority;
        error = Apply(*thread, BasePriority(g_priorityClass, priority));
    }
    ReleaseObject(thread);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

int GetThreadPriority(HANDLE handle) {
    ThreadObject* thread = ReferenceThread(handle);
    if (thread == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    int priority = THREAD_PRIORITY_NORMAL;
    {
        std::lock_guard lock(PriorityMutex());
        priority = thread->priority.requested;
    }
    ReleaseObject(thread);
    return priority;
}

BOOL SetPriorityClass(HANDLE process, DWORD priorityClass) {
    if (process != CurrentProcessPseudoHandle()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (ClassBase(priorityClass) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CurrentThread();  // the caller is one of the threads the class reaches
    DWORD error = ERROR_SUCCESS;
    std::vector<ThreadObject*> threads;
    {
        std::lock_guard lock(PriorityMutex());
        g_priorityClass = priorityClass;
        {
            DispatcherLock dispatcherLock(DispatcherMutex());
            threads = ReferenceRunningThreads();
        }
        for (ThreadObject* thread : threads) {
            const DWORD refused =
                Apply(*thread, BasePriority(priorityClass, thread->priority.requested));
            if (refused != ERROR_SUCCESS) {
                error = refused;
            }
        }
    }
    for (ThreadObject* thread : threads) {
        ReleaseObject(thread);
    }
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

DWORD GetPriorityClass(HANDLE process) {
    if (process != CurrentProcessPseudoHandle()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::lock_guard lock(PriorityMutex());
    return g_priorityClass;
}

HANDLE GetCurrentProcess() {
    return CurrentProcessPseudoHandle();
}
