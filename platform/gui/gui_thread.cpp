#include "platform/gui/gui_thread.h"

#include <QtCore/QMetaObject>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>

namespace ztr {

bool HasGuiApplication() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool HasDisplay() {
    if (!HasGuiApplication()) {
        return false;
    }
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool IsGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return HasGuiApplication() && QThread::currentThread() == app->thread();
}

bool RunOnGuiThread(const std::function<void()>& fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!HasGuiApplication()) {
        return false;
    }
    if (QThread::currentThread() == app->thread()) {
        fn();
        return true;
    }
    // The wait ends also when the application is destroyed with the call still queued (Qt then
    // deletes the call and releases the waiter), which is why the call reports that it ran.
    bool ran = false;
    QMetaObject::invokeMethod(
        app,
        [&fn, &ran] {
            fn();
            ran = true;
        },
        Qt::BlockingQueuedConnection);
    return ran;
}

}  // namespace ztr
