// A thread's message queue: posted messages in order, and the quit request of PostQuitMessage.
#pragma once

#include <atomic>
#include <deque>

#include "platform/thread.h"

namespace ztr::kernel {

struct Waiter;
class Wakes;

// Which messages a retrieval or a wait accepts.
struct QueueFilter {
    DWORD wakeMask = QS_ALLINPUT;
    // nullptr: every message; (HWND)-1: thread messages only (hwnd NULL); else that window's.
    HWND hwnd = nullptr;
    // Both 0: every message number. WM_QUIT passes any filter, as a quit must never be missed.
    UINT filterMin = 0;
    UINT filterMax = 0;

    bool Matches(const MSG& msg) const;
    bool MatchesQuit() const;
};

// All members are used under the dispatcher lock, but IsEmpty.
class MessageQueue {
public:
    // Completes the owner's wait in progress when it accepts the message.
    void Post(const MSG& msg, Wakes& wakes);
    // WM_QUIT is handed out once no other accepted message is queued, as on Windows.
    void PostQuit(int exitCode);

    bool HasMatch(const QueueFilter& filter) const;
    // Copies the first accepted message to *msg and, when `remove`, takes it off the queue.
    bool Take(const QueueFilter& filter, bool remove, MSG* msg);

    // Without the lock: no message and no quit request queued. Only the owner takes from its
    // queue, so for the owner an empty queue stays empty until a post, which a look just before
    // it may miss as it would miss a post just after it.
    bool IsEmpty() const { return empty_.load(std::memory_order_acquire); }

    // The owner's wait in progress that looks at the queue, or nullptr.
    Waiter* waiter = nullptr;

private:
    void UpdateEmpty() {
        empty_.store(messages_.empty() && !quitPending_, std::memory_order_release);
    }

    std::deque<MSG> messages_;
    bool quitPending_ = false;
    int quitCode_ = 0;
    std::atomic<bool> empty_{true};
};

}  // namespace ztr::kernel
