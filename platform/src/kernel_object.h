// The waitable kernel objects behind HANDLEs, and the one lock that guards them.
//
// A HANDLE is the address of a reference-counted KernelObject. Object states, waiter lists, thread
// message queues and the handle registry are guarded by the dispatcher lock: a wait for all of
// several objects must see and take them at one instant, and one lock held for a few instructions
// (never across a system call) is both cheaper and easier to prove than ordered per-object locks.
//
// Signalling works as in the Windows kernel: the thread that signals an object walks the threads
// waiting for it, in the order they began to wait, and completes the waits it can satisfy on the
// spot (consuming an auto-reset event for exactly one of them). Each of those threads sleeps in
// poll() on its own eventfd; it is woken once, after the lock is released, with its result already
// decided. Nothing can take a signal away from a thread that was waiting for it, a manual-reset
// event set and reset at once still releases its waiters, and one SetEvent wakes one thread.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/types.h"

namespace ztr::kernel {

struct Waiter;

// One entry in an object's list of waiting threads; lives on the waiting thread's stack.
struct WaitLink {
    Waiter* waiter = nullptr;
    DWORD index = 0;
    WaitLink* prev = nullptr;
    WaitLink* next = nullptr;
};

enum class ObjectKind : unsigned char { Event, Thread };

class KernelObject {
public:
    KernelObject(ObjectKind kind, bool autoReset) : kind_(kind), autoReset_(autoReset) {}
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;
    virtual ~KernelObject() = default;

    ObjectKind Kind() const { return kind_; }
    bool IsAutoReset() const { return autoReset_; }

    // ---- Under the dispatcher lock ----
    bool IsSignalled() const { return signalled_; }
    void SetSignalled(bool signalled) { signalled_ = signalled; }
    // What a satisfied wait does to the object: an auto-reset event goes back to non-signalled.
    void Consume() {
        if (autoReset_) {
            signalled_ = false;
        }
    }

    void Link(WaitLink& link);
    void Unlink(WaitLink& link);
    WaitLink* FirstLink() const { return head_; }

    // Open handles; under the dispatcher lock. The handle value stops being valid when the last
    // one is closed.
    int handles = 0;
    // All references (the handles, waits in progress, a running thread's own, a pending wake-up);
    // the object goes with the last.
    std::atomic<int> references{1};

private:
    const ObjectKind kind_;
    const bool autoReset_;
    bool signalled_ = false;
    WaitLink* head_ = nullptr;
    WaitLink* tail_ = nullptr;
};

std::mutex& DispatcherMutex();
using DispatcherLock = std::unique_lock<std::mutex>;

// ---- Handle registry, under the dispatcher lock ----

// Makes the object's first handle, which holds one of its references.
void RegisterHandle(KernelObject* object);
// The object an open handle stands for; nullptr for a closed handle, a pseudo handle or garbage.
KernelObject* LookUp(HANDLE handle);
// Closes one handle; returns the object when that was its last reference (see DropRef).
KernelObject* DropHandle(KernelObject* object);

// ---- References, with or without the lock ----

inline void AddRef(KernelObject* object) {
    object->references.fetch_add(1, std::memory_order_relaxed);
}
// Drops one reference. When it was the last, the object is returned: the caller deletes it (after
// releasing the lock, when it holds it). Otherwise nullptr.
inline KernelObject* DropRef(KernelObject* object) {
    return object->references.fetch_sub(1, std::memory_order_acq_rel) == 1 ? object : nullptr;
}
// DropRef and delete; never under the dispatcher lock.
inline void ReleaseObject(KernelObject* object) {
    delete DropRef(object);
}

inline HANDLE ToHandle(KernelObject* object) {
    return static_cast<HANDLE>(object);
}

}  // namespace ztr::kernel
