// Helpers shared by the bar tests.
#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>

#include <functional>
#include <string>

#include "platform/profile.h"
#include "zontara/app/shell/message_bar.h"

namespace bar_test {

// Runs the GUI thread's events until the condition holds; false when it still does not after a
// generous wait (the tests check what arrives, never how fast).
inline bool ProcessEventsUntil(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(20000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Forgets what earlier tests stored in a bar's section.
inline void ClearSection(const char* section) {
    ztr::WriteProfileString(section, nullptr, nullptr);
}

// A message bar that counts its beeps instead of sounding them.
class CountingMessageBar : public CMessageBar {
public:
    using CMessageBar::CMessageBar;
    int nBeeps = 0;

protected:
    void Beep() override { ++nBeeps; }
};

}  // namespace bar_test
