// Small helpers for the tests of threads and waits.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/sync.h"
#include "platform/thread.h"
#include "wait_probe.h"

namespace ztr::test {

// CreateThread with a closure; the closure's result is the thread's exit code.
inline HANDLE StartThread(std::function<DWORD()> body, DWORD flags = 0, DWORD* id = nullptr) {
    auto* job = new std::function<DWORD()>(std::move(body));
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            std::unique_ptr<std::function<DWORD()>> owned(
                static_cast<std::function<DWORD()>*>(parameter));
            return (*owned)();
        },
        job, flags, id);
    if (thread == nullptr) {
        delete job;
    }
    return thread;
}

// Waits for the thread's end, closes its handle and returns its exit code.
inline DWORD JoinThread(HANDLE thread) {
    DWORD code = 0;
    WaitForSingleObject(thread, INFINITE);
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    return code;
}

// Returns once at least `count` waits are in progress on the object.
inline void AwaitWaiters(HANDLE object, DWORD count) {
    while (ztr::kernel::CountWaiters(object) < count) {
        Sleep(1);
    }
}

// Handles closed at the end of a scope.
class Events {
public:
    Events(int count, BOOL manualReset, BOOL initialState = FALSE) : handles_(count) {
        for (HANDLE& handle : handles_) {
            handle = CreateEvent(nullptr, manualReset, initialState, nullptr);
        }
    }
    ~Events() {
        for (HANDLE handle : handles_) {
            CloseHandle(handle);
        }
    }
    HANDLE operator[](size_t i) const { return handles_[i]; }
    const HANDLE* data() const { return handles_.data(); }
    DWORD size() const { return static_cast<DWORD>(handles_.size()); }

private:
    std::vector<HANDLE> handles_;
};

}  // namespace ztr::test
