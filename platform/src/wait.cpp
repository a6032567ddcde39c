// A wait checks the objects under the dispatcher lock; when it cannot be satisfied at once, it
// links itself to each object (and to its queue) and sleeps in poll() on the thread's eventfd.
// Whoever signals one of the objects, or posts a message the wait accepts, completes the wait
// under the lock and signals the eventfd after releasing it (see kernel_object.h), so the thread
// wakes with its result decided and sleeps again only after a spurious wake-up.
#include "wait.h"

#include <poll.h>
#include <time.h>

#include <cerrno>

#include "platform/sync.h"
#include "platform/thread.h"
#include "thread_object.h"
#include "waiter.h"
#include "wake_fd.h"

namespace ztr::kernel {
namespace {

class Deadline {
public:
    explicit Deadline(DWORD milliseconds)
        : infinite_(milliseconds == INFINITE), immediate_(milliseconds == 0) {
        if (!infinite_ && !immediate_) {
            clock_gettime(CLOCK_MONOTONIC, &end_);
            end_.tv_sec += milliseconds / 1000;
            end_.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
            if (end_.tv_nsec >= 1000000000L) {
                end_.tv_sec += 1;
                end_.tv_nsec -= 1000000000L;
            }
        }
    }

    bool Passed() const {
        if (infinite_ || immediate_) {
            return immediate_;
        }
        const timespec left = Left();
        return left.tv_sec == 0 && left.tv_nsec == 0;
    }

    // For ppoll: nullptr when infinite.
    const timespec* Remaining(timespec& storage) const {
        if (infinite_) {
            return nullptr;
        }
        storage = immediate_ ? timespec{} : Left();
        return &storage;
    }

private:
    timespec Left() const {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        timespec left{end_.tv_sec - now.tv_sec, end_.tv_nsec - now.tv_nsec};
        if (left.tv_nsec < 0) {
            left.tv_sec -= 1;
            left.tv_nsec += 1000000000L;
        }
        return left.tv_sec < 0 ? timespec{} : left;
    }

    const bool infinite_;
    const bool immediate_;
    timespec end_{};
};

// Under the dispatcher lock: the objects behind the handles, each with a reference taken.
DWORD Resolve(DWORD count, const HANDLE* handles, bool waitAll, KernelObject** objects) {
    for (DWORD i = 0; i < count; ++i) {
        objects[i] = LookUp(handles[i]);
        if (objects[i] == nullptr) {
            return ERROR_INVALID_HANDLE;
        }
        // Waiting for all of a list that names one object twice has no meaning.
        for (DWORD j = 0; waitAll && j < i; ++j) {
            if (objects[j] == objects[i]) {
                return ERROR_INVALID_PARAMETER;
            }
        }
    }
    for (DWORD i = 0; i < count; ++i) {
        AddRef(objects[i]);
    }
    return ERROR_SUCCESS;
}

// The wait's entries in the objects' waiter lists and in its queue, under the dispatcher lock.
class Links {
public:
    Links(Waiter& waiter, WaitLink* links) : waiter_(waiter), links_(links) {}

    bool Linked() const { return linked_; }

    void LinkAll() {
        for (DWORD i = 0; i < waiter_.count; ++i) {
            links_[i].waiter = &waiter_;
            links_[i].index = i;
            waiter_.objects[i]->Link(links_[i]);
        }
        if (waiter_.queue != nullptr) {
            waiter_.queue->waiter = &waiter_;
        }
        linked_ = true;
    }

    void UnlinkAll() {
        if (!linked_) {
            return;
        }
        for (DWORD i = 0; i < waiter_.count; ++i) {
            waiter_.objects[i]->Unlink(links_[i]);
        }
        if (waiter_.queue != nullptr) {
            waiter_.queue->waiter = nullptr;
        }
        linked_ = false;
    }

private:
    Waiter& waiter_;
    WaitLink* links_;
    bool linked_ = false;
};

// Sleeps until the wake descriptor is signalled or the time is up, then drains it. False when the
// system cannot poll at all (out of memory).
bool SleepUntilWoken(const WakeFd& wake, const Deadline& deadline) {
    pollfd entry{wake.Fd(), POLLIN, 0};
    timespec storage{};
    const int ready = ppoll(&entry, 1, deadline.Remaining(storage), nullptr);
    if (ready > 0) {
        wake.Drain();
    }
    return ready >= 0 || errno == EINTR;
}

}  // namespace

DWORD WaitFor(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds,
              const QueueFilter* filter) {
    const DWORD limit = filter != nullptr ? MAXIMUM_WAIT_OBJECTS - 1 : MAXIMUM_WAIT_OBJECTS;
    if (count > limit || (count == 0 && filter == nullptr) || (count > 0 && handles == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    ThreadObject& self = CurrentThread();
    KernelObject* objects[MAXIMUM_WAIT_OBJECTS];
    WaitLink links[MAXIMUM_WAIT_OBJECTS];
    Waiter waiter;
    waiter.objects = objects;
    waiter.count = count;
    waiter.waitAll = waitAll;
    waiter.filter = filter;
    waiter.thread = &self;
    Links linked(waiter, links);
    const Deadline deadline(milliseconds);

    DispatcherLock lock(DispatcherMutex());
    DWORD error = Resolve(count, handles, waitAll, objects);
    if (error != ERROR_SUCCESS) {
        lock.unlock();
        SetLastError(error);
        return WAIT_FAILED;
    }
    if (filter != nullptr) {
        waiter.queue = &EnsureQueue(self);
    }
    DWORD result = WAIT_FAILED;
    while (error == ERROR_SUCCESS) {
        result = waiter.granted != kUnsatisfied ? waiter.granted : TrySatisfy(waiter);
        if (result != kUnsatisfied) {
            break;
        }
        if (deadline.Passed()) {
            result = WAIT_TIMEOUT;
            break;
        }
        if (!linked.Linked()) {
            if (!self.wake.IsOpen()) {
                // The descriptor is opened outside the lock: opening may wait for the kernel to
                // grow the process's descriptor table, which threads started by the hundred make
                // it do, and every other thread's waits and events would queue behind that.
                lock.unlock();
                const bool opened = OpenWake(self);
                lock.lock();
                if (!opened) {
                    error = ERROR_NOT_ENOUGH_MEMORY;
                    break;
                }
                continue;  // the wait may have been satisfied meanwhile
            }
            linked.LinkAll();
        }
        lock.unlock();
        const bool slept = SleepUntilWoken(self.wake, deadline);
        lock.lock();
        // A wait completed meanwhile has consumed what it returns: its result must be delivered.
        if (!slept && waiter.granted == kUnsatisfied) {
            error = ERROR_NOT_ENOUGH_MEMORY;
        }
    }
    linked.UnlinkAll();
    lock.unlock();
    for (DWORD i = 0; i < count; ++i) {
        ReleaseObject(objects[i]);
    }
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return WAIT_FAILED;
    }
    return result;
}

}  // namespace ztr::kernel

using namespace ztr::kernel;

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return WaitFor(1, &handle, false, milliseconds, nullptr);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL bWaitAll,
                             DWORD milliseconds) {
    return WaitFor(count, handles, bWaitAll != FALSE, milliseconds, nullptr);
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL bWaitAll,
                                DWORD milliseconds, DWORD wakeMask) {
    const QueueFilter filter{wakeMask, nullptr, 0, 0};
    return WaitFor(count, handles, bWaitAll != FALSE, milliseconds, &filter);
}
