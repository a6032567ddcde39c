// One thread's wait in progress, and the signalling that completes waits.
#pragma once

#include <cstddef>
#include <vector>

#include "kernel_object.h"
#include "platform/types.h"

namespace ztr::kernel {

class MessageQueue;
class ThreadObject;
struct QueueFilter;

// Neither WAIT_TIMEOUT nor WAIT_FAILED nor WAIT_OBJECT_0 + n for any n a wait accepts.
inline constexpr DWORD kUnsatisfied = 0xFFFFFFFEu;

struct Waiter {
    KernelObject* const* objects = nullptr;
    DWORD count = 0;
    bool waitAll = false;
    // The waiting thread's own queue and what in it ends the wait; null when not waited on.
    MessageQueue* queue = nullptr;
    const QueueFilter* filter = nullptr;
    ThreadObject* thread = nullptr;
    // The result, once another thread has completed the wait on the waiter's behalf.
    DWORD granted = kUnsatisfied;
};

// Threads whose waits were completed under the dispatcher lock, woken when this goes out of scope.
// Declared before the lock, so that the wake-ups (system calls) happen after it is released.
class Wakes {
public:
    Wakes() = default;
    Wakes(const Wakes&) = delete;
    Wakes& operator=(const Wakes&) = delete;
    ~Wakes();

    // Under the dispatcher lock; keeps the thread's record (and its descriptor) alive until woken.
    void Add(ThreadObject& thread);

private:
    static constexpr std::size_t kInline = 4;
    ThreadObject* inline_[kInline] = {};
    std::size_t count_ = 0;
    std::vector<ThreadObject*> more_;
};

// ---- Under the dispatcher lock ----

// The wait's result when it can be satisfied now, after consuming what it acquires (the auto-reset
// event it returns; with waitAll, all of them at once); kUnsatisfied when it cannot, having
// consumed nothing. `signalling` counts as signalled and is not consumed: its signaller decides.
DWORD TrySatisfy(Waiter& waiter, const KernelObject* signalling = nullptr);

// The object becomes signalled. The waits it completes get their results, in the order they
// began; an auto-reset event is used up by the first and stays non-signalled.
void Signal(KernelObject& object, Wakes& wakes);
// Completes the waits the object completes at this instant (one for an auto-reset event) and
// leaves it non-signalled.
void Pulse(KernelObject& object, Wakes& wakes);
// Completes the wait when something other than a signal (a message in its queue) satisfies it.
void Recheck(Waiter& waiter, Wakes& wakes);

}  // namespace ztr::kernel
