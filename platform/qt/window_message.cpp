#include "platform/window_message.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <memory>
#include <mutex>
#include <unordered_set>

#include "platform/qt/message_event.h"
#include "sent_message_reply.h"
#include "thread_handoff.h"

namespace {

// The live windows. A message is queued for a window only under the lock, and a window leaves the
// table under the lock before its QObject ends, so that no message reaches freed memory: one
// queued before is deleted by Qt with the object's other pending events.
struct WindowTable {
    std::mutex mutex;
    std::unordered_set<const void*> windows;
};

// Never destroyed, so that windows that outlive this library's static objects can still leave.
WindowTable& Windows() {
    static WindowTable* const table = new WindowTable();
    return *table;
}

}  // namespace

namespace ztr {

WindowRegistration::WindowRegistration(QObject* owner) : owner_(owner) {
    WindowTable& table = Windows();
    std::lock_guard lock(table.mutex);
    table.windows.insert(ToHwnd(owner_));
}

WindowRegistration::~WindowRegistration() {
    WindowTable& table = Windows();
    std::lock_guard lock(table.mutex);
    table.windows.erase(ToHwnd(owner_));
}

}  // namespace ztr

BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto event = std::make_unique<ztr::MessageEvent>(msg, wParam, lParam);
    WindowTable& table = Windows();
    std::lock_guard lock(table.mutex);
    if (table.windows.count(hWnd) == 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    ztr::MarkHandedOff(event.get());
    QCoreApplication::postEvent(ztr::FromHwnd(hWnd), event.release());
    return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowTable& table = Windows();
    std::unique_lock lock(table.mutex);
    if (table.windows.count(hWnd) == 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    QObject* window = ztr::FromHwnd(hWnd);
    if (window->thread() == QThread::currentThread()) {
        // Only this thread may destroy the window, so it outlives the call without the lock.
        lock.unlock();
        ztr::MessageEvent event(msg, wParam, lParam);
        QCoreApplication::sendEvent(window, &event);
        return event.Result();
    }
    auto reply = std::make_shared<ztr::SentMessageReply>();
    auto* event = new ztr::MessageEvent(msg, wParam, lParam, reply);
    ztr::MarkHandedOff(event);
    QCoreApplication::postEvent(window, event);
    lock.unlock();
    return reply->Wait();
}

BOOL IsWindow(HWND hWnd) {
    WindowTable& table = Windows();
    std::lock_guard lock(table.mutex);
    return table.windows.count(hWnd) != 0 ? TRUE : FALSE;
}
