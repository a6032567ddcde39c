#include <pthread.h>
#include <unistd.h>

#include <new>
#include <unordered_map>

#include "platform/sync.h"
#include "platform/thread.h"
#include "thread_object.h"
#include "thread_priority.h"
#include "waiter.h"

namespace ztr::kernel {
namespace {

HANDLE CurrentThreadPseudoHandle() {
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2));
}

// Identifiers are handed out once and never reused, so a stale identifier can never reach
// another thread's queue.
std::atomic<DWORD> g_nextThreadId{1};

// Under the dispatcher lock. Never destroyed: threads may still end while the process exits.
std::unordered_map<DWORD, ThreadObject*>& RunningThreads() {
    static auto* threads = new std::unordered_map<DWORD, ThreadObject*>;
    return *threads;
}

thread_local ThreadObject* t_self = nullptr;

// Marks the end of the calling thread's life: the exit code, the signalled handle, the queue and
// the identifier's registration all go at one instant.
void FinishThread(ThreadObject& self, DWORD exitCode) {
    RetirePriority(self);
    {
        Wakes wakes;
        DispatcherLock lock(DispatcherMutex());
        self.exitCode = exitCode;
        Signal(self, wakes);
        RunningThreads().erase(self.Id());
        self.queue.reset();
    }
    t_self = nullptr;
    ReleaseObject(&self);
}

// A thread not made by CreateThread gives its record up through this key's destructor, which
// runs after the thread's C++ thread_local destructors.
void AdoptedThreadEnded(void* record) {
    auto* self = static_cast<ThreadObject*>(record);
    FinishThread(*self, self->pendingExitCode);
}

pthread_key_t AdoptionKey() {
    static const pthread_key_t key = [] {
        pthread_key_t made{};
        pthread_key_create(&made, &AdoptedThreadEnded);
        return made;
    }();
    return key;
}

ThreadObject& Adopt() {
    auto* self = new ThreadObject(g_nextThreadId.fetch_add(1, std::memory_order_relaxed));
    self->tid = gettid();
    self->priority.live = true;
    self->started.store(true, std::memory_order_relaxed);
    {
        DispatcherLock lock(DispatcherMutex());
        RunningThreads().emplace(self->Id(), self);
    }
    pthread_setspecific(AdoptionKey(), self);
    t_self = self;
    return *self;
}

// Runs the thread's end whichever way it leaves: return from the start routine, or ExitThread's
// unwinding.
struct FinishOnExit {
    ThreadObject& self;
    ~FinishOnExit() { FinishThread(self, self.pendingExitCode); }
};

void* ThreadMain(void* record) {
    auto& self = *static_cast<ThreadObject*>(record);
    t_self = &self;
    self.tid = gettid();
    ApplyStartPriority(self);
    self.started.store(true, std::memory_order_release);
    self.started.notify_all();
    for (DWORD count = self.suspendCount.load(std::memory_order_acquire); count != 0;
         count = self.suspendCount.load(std::memory_order_acquire)) {
        self.suspendCount.wait(count, std::memory_order_acquire);
    }
    FinishOnExit finish{self};
    self.pendingExitCode = self.start(self.parameter);
    return nullptr;
}

// Windows takes the stack size as the part committed at start and never reserves less than the
// program's default, so a small value must not shrink the stack here either.
bool SetStackSize(pthread_attr_t& attr, SIZE_T stackSize) {
    size_t standard = 0;
    if (stackSize == 0 || pthread_attr_getstacksize(&attr, &standard) != 0 ||
        stackSize <= standard) {
        return true;
    }
    const auto page = static_cast<SIZE_T>(sysconf(_SC_PAGESIZE));
    return pthread_attr_setstacksize(&attr, (stackSize + page - 1) / page * page) == 0;
}

bool Launch(ThreadObject& thread, SIZE_T stackSize) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        return false;
    }
    pthread_t handle{};
    const bool launched = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED) == 0 &&
                          SetStackSize(attr, stackSize) &&
                          pthread_create(&handle, &attr, &ThreadMain, &thread) == 0;
    pthread_attr_destroy(&attr);
    return launched;
}

}  // namespace

ThreadObject& CurrentThread() {
    return t_self != nullptr ? *t_self : Adopt();
}

ThreadObject* ReferenceThread(HANDLE handle) {
    if (handle == CurrentThreadPseudoHandle()) {
        ThreadObject& self = CurrentThread();
        AddRef(&self);
        return &self;
    }
    ThreadObject* thread = nullptr;
    {
        DispatcherLock lock(DispatcherMutex());
        KernelObject* object = LookUp(handle);
        if (object == nullptr || object->Kind() != ObjectKind::Thread) {
            return nullptr;
        }
        AddRef(object);
        thread = static_cast<ThreadObject*>(object);
    }
    // CreateThread returns before the new thread has run. Whoever then addresses it through its
    // handle waits for that start, which has set its system id and priority.
    thread->started.wait(false, std::memory_order_acquire);
    return thread;
}

ThreadObject* FindRunningThread(DWORD id) {
    const auto found = RunningThreads().find(id);
    return found == RunningThreads().end() ? nullptr : found->second;
}

std::vector<ThreadObject*> ReferenceRunningThreads() {
    std::vector<ThreadObject*> threads;
    threads.reserve(RunningThreads().size());
    for (const auto& [id, thread] : RunningThreads()) {
        AddRef(thread);
        threads.push_back(thread);
    }
    return threads;
}

bool OpenWake(ThreadObject& self) {
    return self.wake.IsOpen() || self.wake.Open();
}

MessageQueue& EnsureQueue(ThreadObject& thread) {
    if (thread.queue == nullptr) {
        thread.queue = std::make_unique<MessageQueue>();
    }
    return *thread.queue;
}

}  // namespace ztr::kernel

using namespace ztr::kernel;

HANDLE CreateThread(void* securityAttributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, DWORD* threadId) {
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* thread =
        new (std::nothrow) ThreadObject(g_nextThreadId.fetch_add(1, std::memory_order_relaxed));
    if (thread == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    thread->start = start;
    thread->parameter = parameter;
    thread->suspendCount.store((creationFlags & CREATE_SUSPENDED) != 0 ? 1 : 0);
    InheritPriority(*thread, CurrentThread());
    // One reference for the handle, one for the running thread.
    thread->references.store(2, std::memory_order_relaxed);
    {
        DispatcherLock lock(DispatcherMutex());
        RegisterHandle(thread);
        RunningThreads().emplace(thread->Id(), thread);
    }
    if (!Launch(*thread, stackSize)) {
        {
            DispatcherLock lock(DispatcherMutex());
            RunningThreads().erase(thread->Id());
            DropHandle(thread);
        }
        ReleaseObject(thread);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Not waiting for the thread to run lets its creator go on with the next (on a busy machine
    // the start waits for a processor); ReferenceThread waits for it where its system id counts.
    if (threadId != nullptr) {
        *threadId = thread->Id();
    }
    return ToHandle(thread);
}

DWORD ResumeThread(HANDLE handle) {
    ThreadObject* thread = ReferenceThread(handle);
    if (thread == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    DWORD previous = thread->suspendCount.load(std::memory_order_relaxed);
    while (previous != 0 && !thread->suspendCount.compare_exchange_weak(
                                previous, previous - 1, std::memory_order_release)) {
    }
    if (previous == 1) {
        thread->suspendCount.notify_all();
    }
    ReleaseObject(thread);
    return previous;
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
    ThreadObject* thread = exitCode != nullptr ? ReferenceThread(handle) : nullptr;
    if (thread == nullptr) {
        SetLastError(exitCode == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        DispatcherLock lock(DispatcherMutex());
        *exitCode = thread->exitCode;
    }
    ReleaseObject(thread);
    return TRUE;
}

void ExitThread(DWORD exitCode) {
    CurrentThread().pendingExitCode = exitCode;
    // Unwinds the thread's stack (destructors run), then ends it; the record's end runs on the way.
    pthread_exit(nullptr);
}

DWORD GetCurrentThreadId() {
    return CurrentThread().Id();
}

DWORD GetThreadId(HANDLE handle) {
    ThreadObject* thread = ReferenceThread(handle);
    if (thread == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const DWORD id = thread->Id();
    ReleaseObject(thread);
    return id;
}

HANDLE GetCurrentThread() {
    return CurrentThreadPseudoHandle();
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(getpid());
}
