// A thread's message queue: posted messages in order, and the quit request of PostQuitMessage.
#pragma once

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

// All members are used under the dispatcher lock.
class MessageQueue {
public:
    // Completes the owner's wait in progress when it accepts the message.
    void Post(const MSG& msg, Wakes& wakes);
    // WM_QUIT is handed out once no other accepted message is queued, as on Windows.
    void PostQuit(int exitCode);

    bool HasMatch(const QueueFilter& filter) const;
    // Copies the first accepted message to *msg and, when `remove`, takes it off the queue.
    bool Take(const QueueFilter& filter, bool remove, MSG* msg);

    // The owner's wait in progress that looks at the queue, or nullptr.
    Waiter* waiter = nullptr;

private:
    std::deque<MSG> messages_;
    bool quitPending_ = false;
    int quitCode_ = 0;
};

}  // namespace ztr::kernel
