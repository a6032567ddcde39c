// Calls handed to a thread that runs a Qt event loop: the GUI thread, or the bus connection's
// own thread. A call travels in an event of its own and runs, and is let go of, on the target
// thread. Qt's queue is not instrumented for thread checkers, so each hand-over is marked for
// them: what the poster wrote before posting is seen by the call.
#pragma once

#include <QtCore/QObject>

#include <functional>

class QThread;

namespace ztr::remote {

class CCallQueue final : public QObject {
public:
    // Its calls run on the thread given.
    explicit CCallQueue(QThread* pThread);
    // From any thread; fn runs later on the queue's thread, or not at all when the queue's
    // thread ends first (then fn is let go of unrun).
    void Post(std::function<void()> fn);

protected:
    bool event(QEvent* pEvent) override;
};

// The queue of the GUI thread.
CCallQueue& GuiCalls();

}  // namespace ztr::remote
