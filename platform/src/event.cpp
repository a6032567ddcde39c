#include <new>

#include "kernel_object.h"
#include "platform/sync.h"
#include "waiter.h"

namespace ztr::kernel {
namespace {

// Under the dispatcher lock: the event behind a handle, or nullptr.
KernelObject* LookUpEvent(HANDLE handle) {
    KernelObject* object = LookUp(handle);
    return object != nullptr && object->Kind() == ObjectKind::Event ? object : nullptr;
}

template <typename Change>
BOOL ChangeEvent(HANDLE handle, Change change) {
    Wakes wakes;  // woken after the lock is released
    DispatcherLock lock(DispatcherMutex());
    KernelObject* event = LookUpEvent(handle);
    if (event == nullptr) {
        lock.unlock();
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    change(*event, wakes);
    return TRUE;
}

}  // namespace
}  // namespace ztr::kernel

using namespace ztr::kernel;

HANDLE CreateEvent(void* securityAttributes, BOOL bManualReset, BOOL bInitialState, LPCSTR name) {
    auto* event = new (std::nothrow) KernelObject(ObjectKind::Event, bManualReset == FALSE);
    if (event == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    event->SetSignalled(bInitialState != FALSE);
    DispatcherLock lock(DispatcherMutex());
    RegisterHandle(event);
    return ToHandle(event);
}

BOOL SetEvent(HANDLE event) {
    return ChangeEvent(event, [](KernelObject& object, Wakes& wakes) { Signal(object, wakes); });
}

BOOL SetEvents(DWORD count, const HANDLE* events) {
    Wakes wakes;  // woken after the lock is released
    DispatcherLock lock(DispatcherMutex());
    bool bAllSet = true;
    for (DWORD i = 0; i < count; ++i) {
        KernelObject* event = LookUpEvent(events[i]);
        if (event == nullptr) {
            bAllSet = false;
            continue;
        }
        Signal(*event, wakes);
    }
    if (!bAllSet) {
        lock.unlock();
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    return ChangeEvent(event, [](KernelObject& object, Wakes&) { object.SetSignalled(false); });
}

BOOL PulseEvent(HANDLE event) {
    return ChangeEvent(event, [](KernelObject& object, Wakes& wakes) { Pulse(object, wakes); });
}
