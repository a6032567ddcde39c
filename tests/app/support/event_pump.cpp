#include "event_pump.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

namespace apptest {

namespace {

constexpr int kPatienceMs = 20000;

}  // namespace

bool PumpUntil(const std::function<bool()>& pred) {
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > kPatienceMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void PumpFor(int nMilliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < nMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

}  // namespace apptest
