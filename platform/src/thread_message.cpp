// Thread message queues: posting, retrieval and the quit request.
#include <memory>

#include "message_queue.h"
#include "platform/clock.h"
#include "platform/sync.h"
#include "platform/thread.h"
#include "thread_object.h"
#include "wait.h"
#include "waiter.h"

using namespace ztr::kernel;

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG msg{nullptr, message, wParam, lParam, GetTickCount(), POINT{0, 0}};
    Wakes wakes;  // woken after the lock is released
    DispatcherLock lock(DispatcherMutex());
    ThreadObject* thread = FindRunningThread(threadId);
    if (thread == nullptr || thread->queue == nullptr) {
        lock.unlock();
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    thread->queue->Post(msg, wakes);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    ThreadObject& self = CurrentThread();
    DispatcherLock lock(DispatcherMutex());
    EnsureQueue(self).PostQuit(exitCode);
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    if (msg == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const QueueFilter filter{QS_ALLINPUT, hwnd, filterMin, filterMax};
    ThreadObject& self = CurrentThread();
    // A pump peeks after every wake, mostly at an empty queue: that look takes no lock. The queue
    // pointer is the owner's to change.
    if (self.queue != nullptr && self.queue->IsEmpty()) {
        return FALSE;
    }
    DispatcherLock lock(DispatcherMutex());
    return EnsureQueue(self).Take(filter, (removeMsg & PM_REMOVE) != 0, msg) ? TRUE : FALSE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (msg == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const QueueFilter filter{QS_ALLINPUT, hwnd, filterMin, filterMax};
    ThreadObject& self = CurrentThread();
    for (;;) {
        {
            DispatcherLock lock(DispatcherMutex());
            if (EnsureQueue(self).Take(filter, true, msg)) {
                return msg->message != WM_QUIT ? TRUE : FALSE;
            }
        }
        if (WaitFor(0, nullptr, false, INFINITE, &filter) == WAIT_FAILED) {
            return -1;
        }
    }
}

void EnsureThreadMessageQueue() {
    ThreadObject& self = CurrentThread();
    // Only the thread itself makes or drops its queue: one it has needs neither the lock nor a
    // new one (a thread kept for reuse comes here at every start).
    if (self.queue != nullptr) {
        return;
    }
    // Made before the lock: a new thread's first allocation may set up its heap (system calls
    // that take milliseconds on a busy machine), and under the lock every other thread's waits
    // and events would queue behind it. Threads started by the hundred did.
    auto queue = std::make_unique<MessageQueue>();
    DispatcherLock lock(DispatcherMutex());
    if (self.queue == nullptr) {
        self.queue = std::move(queue);
    }
}
