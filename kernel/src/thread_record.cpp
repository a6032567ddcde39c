#include "thread_record.h"

#include <pthread.h>

#include <cstdlib>

namespace ztr::kernel {
namespace {

// A thread's record is made on its first use rather than when the thread starts: Linux has no
// per-thread attach notification, and a lazily made record also covers the threads that existed
// before the library was loaded. The key's destructor frees the record when the thread ends.
pthread_key_t g_slot;
bool g_slotAllocated = false;

void FreeRecord(void* value) {
    auto* record = static_cast<ThreadRecord*>(value);
    std::free(record->text);
    record->code = 0;
    record->text = nullptr;
    std::free(record);
}

__attribute__((constructor)) void AttachProcess() {
    // Without a slot every export degrades to "no record": stores are dropped, reads give E_FAIL
    // and NULL. A constructor cannot refuse the load as the process-attach notification could.
    g_slotAllocated = pthread_key_create(&g_slot, FreeRecord) == 0;
}

__attribute__((destructor)) void DetachProcess() {
    if (!g_slotAllocated) {
        return;
    }
    // The unloading thread's record is freed here, as its key destructor would never run once the
    // key is gone; records of other threads still alive belong to threads that outlive the library.
    if (void* record = pthread_getspecific(g_slot)) {
        pthread_setspecific(g_slot, nullptr);
        FreeRecord(record);
    }
    pthread_key_delete(g_slot);
    g_slotAllocated = false;
}

}  // namespace

ThreadRecord* CurrentRecord() {
    if (!g_slotAllocated) {
        return nullptr;
    }
    return static_cast<ThreadRecord*>(pthread_getspecific(g_slot));
}

ThreadRecord* EnsureRecord() {
    if (!g_slotAllocated) {
        return nullptr;
    }
    if (auto* record = static_cast<ThreadRecord*>(pthread_getspecific(g_slot))) {
        return record;
    }
    auto* record = static_cast<ThreadRecord*>(std::malloc(sizeof(ThreadRecord)));
    if (record == nullptr) {
        return nullptr;
    }
    record->code = E_FAIL;
    record->text = nullptr;
    if (pthread_setspecific(g_slot, record) != 0) {
        std::free(record);
        return nullptr;
    }
    return record;
}

}  // namespace ztr::kernel
