#include "remote_call_queue.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QThread>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

#if defined(__SANITIZE_THREAD__)
#define ZTR_REMOTE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZTR_REMOTE_THREAD_SANITIZER 1
#endif
#endif

#ifdef ZTR_REMOTE_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace ztr::remote {

namespace {

class CCallEvent final : public QEvent {
public:
    static QEvent::Type Kind() {
        static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }
    explicit CCallEvent(std::function<void()> fn) : QEvent(Kind()), m_fn(std::move(fn)) {}
    void Run() { m_fn(); }

private:
    std::function<void()> m_fn;
};

void MarkHandedOff([[maybe_unused]] void* pEvent) {
#ifdef ZTR_REMOTE_THREAD_SANITIZER
    __tsan_release(pEvent);
#endif
}

void MarkTakenOver([[maybe_unused]] void* pEvent) {
#ifdef ZTR_REMOTE_THREAD_SANITIZER
    __tsan_acquire(pEvent);
#endif
}

}  // namespace

CCallQueue::CCallQueue(QThread* pThread) {
    moveToThread(pThread);
}

void CCallQueue::Post(std::function<void()> fn) {
    auto* pEvent = new CCallEvent(std::move(fn));
    MarkHandedOff(pEvent);
    QCoreApplication::postEvent(this, pEvent);
}

bool CCallQueue::event(QEvent* pEvent) {
    if (pEvent->type() != CCallEvent::Kind())
        return QObject::event(pEvent);
    MarkTakenOver(pEvent);
    static_cast<CCallEvent*>(pEvent)->Run();
    return true;
}

CCallQueue& GuiCalls() {
    // Lives as long as the program: calls may be posted to it until the end.
    static CCallQueue* pQueue = new CCallQueue(QCoreApplication::instance()->thread());
    return *pQueue;
}

}  // namespace ztr::remote
