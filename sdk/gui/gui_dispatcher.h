// Carries an object's calls over to the GUI thread: queued for calls that give no result, waited
// for otherwise, and run at once on the GUI thread itself. Calls still queued when the dispatcher
// ends are dropped, never run on a dead object.
#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QThread>

#include <mutex>
#include <type_traits>

#include "platform/gui/gui_thread.h"

namespace ztr::sdk::gui {

class GuiDispatcher {
public:
    GuiDispatcher() = default;

    // Deleting the context on its thread removes the calls still queued for it.
    ~GuiDispatcher() {
        QObject* context = Context();
        if (context == nullptr) {
            return;
        }
        if (QThread::currentThread() == context->thread() ||
            !ztr::RunOnGuiThread([context] { delete context; })) {
            delete context;
        }
    }

    GuiDispatcher(const GuiDispatcher&) = delete;
    GuiDispatcher& operator=(const GuiDispatcher&) = delete;

    template <typename F>
    void Post(F fn) {
        QObject* context = Context();
        if (context == nullptr || QThread::currentThread() == context->thread()) {
            fn();
            return;
        }
        QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
    }

    template <typename F>
    std::invoke_result_t<F&> Call(F fn) {
        using Result = std::invoke_result_t<F&>;
        QObject* context = Context();
        if (context == nullptr || QThread::currentThread() == context->thread()) {
            return fn();
        }
        if constexpr (std::is_void_v<Result>) {
            QMetaObject::invokeMethod(context, std::move(fn), Qt::BlockingQueuedConnection);
        } else {
            Result result{};
            QMetaObject::invokeMethod(context, std::move(fn), Qt::BlockingQueuedConnection,
                                      &result);
            return result;
        }
    }

private:
    // The receiver of the calls, living on the GUI thread; made at the first call after the
    // QApplication exists. NULL while there is none: every call then runs on its caller.
    QObject* Context() {
        std::lock_guard lock(mutex_);
        if (context_ == nullptr && ztr::HasGuiApplication()) {
            context_ = new QObject();
            QThread* guiThread = QCoreApplication::instance()->thread();
            if (context_->thread() != guiThread) {
                context_->moveToThread(guiThread);
            }
        }
        return context_;
    }

    std::mutex mutex_;
    QObject* context_ = nullptr;
};

}  // namespace ztr::sdk::gui
