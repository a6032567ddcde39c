#include "local_records.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

#include "platform/sync.h"
#include "platform/thread.h"
#include "sdk_state.h"

namespace ztr::sdk {
namespace {

struct ThreadRecord {
    HRESULT code;
    char* text;  // owned; NULL when none
};

using ThreadMap = std::map<DWORD, ThreadRecord*>;

// The map is the only structure the library's threads share; it changes only on a thread's first
// SDK call and at shut-down. Start-up and shut-down run from the library's load and unload hooks,
// whose order against this file's static objects is not fixed: the lock is constant-initialised,
// and the map is made on first use and never destroyed (shut-down leaves it empty, so it owns no
// memory then).
std::mutex g_mapLock;

ThreadMap& Threads() {
    alignas(ThreadMap) static unsigned char storage[sizeof(ThreadMap)];
    static ThreadMap* const map = new (storage) ThreadMap();
    return *map;
}

ThreadRecord* CurrentRecord() {
    if (dwZtrTls == TLS_OUT_OF_INDEXES) {
        return nullptr;
    }
    return static_cast<ThreadRecord*>(TlsGetValue(dwZtrTls));
}

void FreeRecord(ThreadRecord* record) {
    std::free(record->text);
    std::free(record);
}

}  // namespace

void LocalSetErrorCode(HRESULT hr) {
    if (auto* record = CurrentRecord()) {
        record->code = hr;
    }
}

HRESULT LocalGetErrorCode() {
    const auto* record = CurrentRecord();
    return record != nullptr ? record->code : E_FAIL;
}

void LocalSetString(const char* text) {
    auto* record = CurrentRecord();
    if (record == nullptr) {
        return;
    }
    std::free(record->text);
    record->text = nullptr;
    if (text == nullptr || *text == '\0') {
        return;
    }
    const std::size_t size = std::strlen(text) + 1;
    if (auto* copy = static_cast<char*>(std::malloc(size))) {
        std::memcpy(copy, text, size);
        record->text = copy;
    }
}

char* LocalGetString() {
    const auto* record = CurrentRecord();
    return record != nullptr ? record->text : nullptr;
}

bool LocalHasRecord() {
    return CurrentRecord() != nullptr;
}

void LocalEnsureRecord() {
    // Without a slot there is nowhere to keep a record; making one would only churn the map.
    if (dwZtrTls == TLS_OUT_OF_INDEXES || TlsGetValue(dwZtrTls) != nullptr) {
        return;
    }
    const DWORD threadId = GetCurrentThreadId();
    std::lock_guard lock(g_mapLock);
    ThreadMap& threads = Threads();
    if (auto stale = threads.find(threadId); stale != threads.end()) {
        FreeRecord(stale->second);
        threads.erase(stale);
    }
    auto* record = static_cast<ThreadRecord*>(std::malloc(sizeof(ThreadRecord)));
    if (record == nullptr) {
        return;
    }
    record->code = E_FAIL;
    record->text = nullptr;
    if (!TlsSetValue(dwZtrTls, record)) {
        FreeRecord(record);
        return;
    }
    threads.emplace(threadId, record);
}

void LocalFreeAllRecords() {
    std::lock_guard lock(g_mapLock);
    ThreadMap& threads = Threads();
    for (auto& [threadId, record] : threads) {
        FreeRecord(record);
    }
    threads.clear();
}

}  // namespace ztr::sdk
