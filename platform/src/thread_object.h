// The record of a thread: its identifier, the waitable end of its life, its message queue, its
// wake descriptor and its priority.
//
// Threads made by CreateThread get theirs at creation. Any other thread (the main thread, a Qt or
// std::thread) is adopted on its first call that needs one and gives it up when it ends.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <vector>

#include "kernel_object.h"
#include "message_queue.h"
#include "platform/thread.h"
#include "wake_fd.h"

namespace ztr::kernel {

// The Win32 base priority (1..31) of the normal priority class at normal thread priority.
inline constexpr int kNormalBasePriority = 8;

// What the priority functions know of a thread; guarded by the priority lock.
struct PrioritySettings {
    int requested = THREAD_PRIORITY_NORMAL;
    int appliedBase = kNormalBasePriority;
    bool appliedRealtime = false;
    // Set once the thread's system id is known, cleared when the thread ends (the id may then be
    // reused by another thread): no change is sent to the system outside that span.
    bool live = false;
};

class ThreadObject final : public KernelObject {
public:
    explicit ThreadObject(DWORD id) : KernelObject(ObjectKind::Thread, false), id_(id) {}

    DWORD Id() const { return id_; }

    // Written by the thread itself before it is announced as started, then only read.
    pid_t tid = 0;

    // CreateThread's arguments and the start handshake.
    LPTHREAD_START_ROUTINE start = nullptr;
    LPVOID parameter = nullptr;
    std::atomic<DWORD> suspendCount{0};
    std::atomic<bool> started{false};
    // ExitThread's code or the start routine's result; touched by the thread itself only.
    DWORD pendingExitCode = 0;

    // ---- Under the dispatcher lock ----
    DWORD exitCode = STILL_ACTIVE;
    // What the thread sleeps on while it waits; signalled once its wait has been completed.
    // Opened by the thread itself on its first wait that sleeps (outside the lock, before the
    // wait is linked, so that no signaller sees it unopened), closed with the record.
    WakeFd wake;
    std::unique_ptr<MessageQueue> queue;

    PrioritySettings priority;

private:
    const DWORD id_;
};

// The calling thread's record. Never fails: adoption needs no descriptor.
ThreadObject& CurrentThread();

// The thread a handle stands for (GetCurrentThread() included), with a reference the caller gives
// back with ReleaseObject; nullptr when the handle is not a thread. Waits until the thread has
// started (its tid and its start priority are set).
ThreadObject* ReferenceThread(HANDLE handle);

// Opens the calling thread's wake descriptor on first use, outside the dispatcher lock; false
// when no descriptor is left.
bool OpenWake(ThreadObject& self);

// ---- Under the dispatcher lock ----

// The running thread with that identifier, or nullptr.
ThreadObject* FindRunningThread(DWORD id);
// Every running thread, each with a reference the caller gives back (ReleaseObject, after the
// lock).
std::vector<ThreadObject*> ReferenceRunningThreads();
// The thread's queue, made on first use.
MessageQueue& EnsureQueue(ThreadObject& thread);

}  // namespace ztr::kernel
