#include "thread_record.h"

#include <pthread.h>

#include <cstdlib>

namespace ztr::kernel {
namespace {

// A thread's record is made on its first use rather than when the thread starts: Linux has no
// per-thread attach notification, and a lazily made record also covers the threads that existed
// before the library was loaded. The key's destructor frees the record when the thread ends.
//
// Every record is also listed, so that unloading the library frees the records of threads that
// are still ending: a thread whose waiters have already seen it end may run its key destructors
// only after the key is gone (a process exiting right after joining its workers), and those
// records would otherwise be lost. The list holds only records that are still owned, and a key
// destructor that runs after the unload finds the list closed and touches nothing.
struct ListedRecord {
    ThreadRecord record;  // first: the key holds the address of the whole entry
    ListedRecord* prev;
    ListedRecord* next;
};

pthread_key_t g_slot;
bool g_slotAllocated = false;
pthread_mutex_t g_listLock = PTHREAD_MUTEX_INITIALIZER;
ListedRecord* g_listHead = nullptr;
bool g_listClosed = false;

void FreeEntry(ListedRecord* entry) {
    std::free(entry->record.text);
    std::free(entry);
}

void Unlink(ListedRecord* entry) {
    (entry->prev != nullptr ? entry->prev->next : g_listHead) = entry->next;
    if (entry->next != nullptr) {
        entry->next->prev = entry->prev;
    }
}

bool IsListed(const void* value) {
    for (const ListedRecord* entry = g_listHead; entry != nullptr; entry = entry->next) {
        if (entry == value) {
            return true;
        }
    }
    return false;
}

void FreeRecord(void* value) {
    // The slot's destructor runs on the ending thread, whose entry this is.
    t_pOwnRecord = nullptr;
    pthread_mutex_lock(&g_listLock);
    // Compared by address only: after the unload freed it, the entry must not be read.
    if (!g_listClosed && IsListed(value)) {
        auto* entry = static_cast<ListedRecord*>(value);
        Unlink(entry);
        FreeEntry(entry);
    }
    pthread_mutex_unlock(&g_listLock);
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
    pthread_setspecific(g_slot, nullptr);
    t_pOwnRecord = nullptr;
    pthread_key_delete(g_slot);
    g_slotAllocated = false;
    pthread_mutex_lock(&g_listLock);
    g_listClosed = true;
    while (g_listHead != nullptr) {
        ListedRecord* entry = g_listHead;
        Unlink(entry);
        FreeEntry(entry);
    }
    pthread_mutex_unlock(&g_listLock);
}

}  // namespace

constinit thread_local ThreadRecord* t_pOwnRecord ZTR_KERNEL_TLS_MODEL = nullptr;

ThreadRecord* SlotRecord() {
    if (!g_slotAllocated) {
        return nullptr;
    }
    return static_cast<ThreadRecord*>(pthread_getspecific(g_slot));
}

ThreadRecord* MakeRecord() {
    if (!g_slotAllocated) {
        return nullptr;
    }
    if (auto* entry = static_cast<ListedRecord*>(pthread_getspecific(g_slot))) {
        t_pOwnRecord = &entry->record;
        return &entry->record;
    }
    auto* entry = static_cast<ListedRecord*>(std::malloc(sizeof(ListedRecord)));
    if (entry == nullptr) {
        return nullptr;
    }
    entry->record = ThreadRecord{E_FAIL, nullptr};
    if (pthread_setspecific(g_slot, entry) != 0) {
        std::free(entry);
        return nullptr;
    }
    pthread_mutex_lock(&g_listLock);
    entry->prev = nullptr;
    entry->next = g_listHead;
    if (g_listHead != nullptr) {
        g_listHead->prev = entry;
    }
    g_listHead = entry;
    pthread_mutex_unlock(&g_listLock);
    t_pOwnRecord = &entry->record;
    return &entry->record;
}

}  // namespace ztr::kernel
