// Helpers of the user-interface tests: running the GUI thread's events while waiting.
#pragma once

#include <QtCore/QCoreApplication>

#include <chrono>
#include <functional>
#include <thread>

namespace ztr::test {

// Runs the GUI thread's events until done() holds; false when it never does (a generous guard
// against hanging, not a measurement).
inline bool PumpUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Delivers what is queued for the GUI thread now.
inline void Pump() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

}  // namespace ztr::test
