// The GUI thread: the thread of the process's QApplication, the only thread on which widgets may
// be created or changed. Other threads hand their window work to it through RunOnGuiThread.
//
// Implemented in ZtrPlatformGui; this header needs no Qt.
#pragma once

#include <functional>

namespace ztr {

// A QApplication (not merely a QCoreApplication) exists, so windows can be made.
bool HasGuiApplication();
// A QApplication exists and shows its windows to a user: false without one and on the offscreen
// and minimal platforms, where nobody can answer a dialog.
bool HasDisplay();
// The calling thread is the QApplication's thread; false when there is no QApplication.
bool IsGuiThread();

// Runs fn on the GUI thread and returns when it has run: at once when called on the GUI thread,
// otherwise queued behind the events already posted there (the GUI thread must run its event
// loop). False, with fn not run, when there is no QApplication or the application ends before fn
// could run. A GUI thread that waits for the calling thread while fn is queued waits for ever:
// never call this while holding a lock the GUI thread may take.
bool RunOnGuiThread(const std::function<void()>& fn);

}  // namespace ztr
