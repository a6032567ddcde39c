#include "kernel_object.h"

#include <unordered_set>

#include "platform/sync.h"

namespace ztr::kernel {
namespace {

struct Dispatcher {
    std::mutex mutex;
    // The live objects, so that a stale or made-up handle is refused instead of followed.
    std::unordered_set<const void*> handles;
};

// Never destroyed: detached threads may still close handles while the process exits.
Dispatcher& TheDispatcher() {
    static Dispatcher* dispatcher = new Dispatcher;
    return *dispatcher;
}

}  // namespace

void KernelObject::Link(WaitLink& link) {
    link.prev = tail_;
    link.next = nullptr;
    (tail_ != nullptr ? tail_->next : head_) = &link;
    tail_ = &link;
}

void KernelObject::Unlink(WaitLink& link) {
    (link.prev != nullptr ? link.prev->next : head_) = link.next;
    (link.next != nullptr ? link.next->prev : tail_) = link.prev;
    link.prev = link.next = nullptr;
}

std::mutex& DispatcherMutex() {
    return TheDispatcher().mutex;
}

void RegisterHandle(KernelObject* object) {
    object->handles = 1;
    TheDispatcher().handles.insert(object);
}

KernelObject* LookUp(HANDLE handle) {
    auto& handles = TheDispatcher().handles;
    if (handle == nullptr || handles.find(handle) == handles.end()) {
        return nullptr;
    }
    return static_cast<KernelObject*>(handle);
}

KernelObject* DropHandle(KernelObject* object) {
    if (--object->handles == 0) {
        TheDispatcher().handles.erase(object);
    }
    return DropRef(object);
}

}  // namespace ztr::kernel

using namespace ztr::kernel;

BOOL CloseHandle(HANDLE handle) {
    KernelObject* dead = nullptr;
    {
        DispatcherLock lock(DispatcherMutex());
        KernelObject* object = LookUp(handle);
        if (object == nullptr) {
            lock.unlock();
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        dead = DropHandle(object);
    }
    delete dead;
    return TRUE;
}

BOOL DuplicateHandle(HANDLE source, HANDLE* target) {
    if (target == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DispatcherLock lock(DispatcherMutex());
    KernelObject* object = LookUp(source);
    if (object == nullptr) {
        lock.unlock();
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    ++object->handles;
    AddRef(object);
    *target = source;
    return TRUE;
}
