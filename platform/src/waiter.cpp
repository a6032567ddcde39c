#include "waiter.h"

#include "message_queue.h"
#include "platform/sync.h"
#include "thread_object.h"
#include "wait_probe.h"

namespace ztr::kernel {
namespace {

bool Signalled(const KernelObject* object, const KernelObject* signalling) {
    return object == signalling || object->IsSignalled();
}

void Take(KernelObject* object, const KernelObject* signalling) {
    if (object != signalling) {
        object->Consume();
    }
}

void Grant(Waiter& waiter, DWORD result, Wakes& wakes) {
    waiter.granted = result;
    wakes.Add(*waiter.thread);
}

// Hands the object's signal to the waits it completes; true when an auto-reset event was used up.
bool Release(KernelObject& object, Wakes& wakes) {
    for (WaitLink* link = object.FirstLink(); link != nullptr; link = link->next) {
        Waiter& waiter = *link->waiter;
        if (waiter.granted != kUnsatisfied) {
            continue;
        }
        const DWORD result = TrySatisfy(waiter, &object);
        if (result == kUnsatisfied) {
            continue;
        }
        Grant(waiter, result, wakes);
        const DWORD index = result - WAIT_OBJECT_0;
        const bool byThisObject =
            waiter.waitAll || (index < waiter.count && waiter.objects[index] == &object);
        if (object.IsAutoReset() && byThisObject) {
            return true;
        }
    }
    return false;
}

}  // namespace

Wakes::~Wakes() {
    for (std::size_t i = 0; i < count_; ++i) {
        ThreadObject* thread = i < kInline ? inline_[i] : more_[i - kInline];
        thread->wake.Signal();
        ReleaseObject(thread);
    }
}

void Wakes::Add(ThreadObject& thread) {
    AddRef(&thread);
    if (count_ < kInline) {
        inline_[count_] = &thread;
    } else {
        more_.push_back(&thread);
    }
    ++count_;
}

DWORD TrySatisfy(Waiter& waiter, const KernelObject* signalling) {
    if (!waiter.waitAll) {
        for (DWORD i = 0; i < waiter.count; ++i) {
            if (Signalled(waiter.objects[i], signalling)) {
                Take(waiter.objects[i], signalling);
                return WAIT_OBJECT_0 + i;
            }
        }
        if (waiter.queue != nullptr && waiter.queue->HasMatch(*waiter.filter)) {
            return WAIT_OBJECT_0 + waiter.count;
        }
        return kUnsatisfied;
    }
    for (DWORD i = 0; i < waiter.count; ++i) {
        if (!Signalled(waiter.objects[i], signalling)) {
            return kUnsatisfied;
        }
    }
    if (waiter.queue != nullptr && !waiter.queue->HasMatch(*waiter.filter)) {
        return kUnsatisfied;
    }
    for (DWORD i = 0; i < waiter.count; ++i) {
        Take(waiter.objects[i], signalling);
    }
    return WAIT_OBJECT_0;
}

void Signal(KernelObject& object, Wakes& wakes) {
    object.SetSignalled(!Release(object, wakes));
}

void Pulse(KernelObject& object, Wakes& wakes) {
    Release(object, wakes);
    object.SetSignalled(false);
}

void Recheck(Waiter& waiter, Wakes& wakes) {
    if (waiter.granted != kUnsatisfied) {
        return;
    }
    const DWORD result = TrySatisfy(waiter);
    if (result != kUnsatisfied) {
        Grant(waiter, result, wakes);
    }
}

DWORD CountWaiters(HANDLE handle) {
    DispatcherLock lock(DispatcherMutex());
    const KernelObject* object = LookUp(handle);
    DWORD count = 0;
    for (const WaitLink* link = object != nullptr ? object->FirstLink() : nullptr; link != nullptr;
         link = link->next) {
        ++count;
    }
    return count;
}

}  // namespace ztr::kernel
