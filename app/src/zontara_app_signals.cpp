// SIGINT and SIGTERM end the program as the user's exit does. A signal handler may do almost
// nothing safely, so it only writes the signal's number to a pipe; the event loop reads it and
// closes the program on the GUI thread.
#include <fcntl.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "zontara/app/zontara_app.h"

namespace {

// One pipe per process, made once: its write end is all the handler touches.
int g_signalPipe[2] = {-1, -1};
// The handlers found before ours, put back when the application object goes.
struct sigaction g_previousInt {};
struct sigaction g_previousTerm {};

extern "C" void OnSignal(int nSignal) {
    const int nSavedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(nSignal);
    // A full pipe already holds a request to close: losing this one changes nothing.
    [[maybe_unused]] const ssize_t nWritten = ::write(g_signalPipe[1], &byte, 1);
    errno = nSavedErrno;
}

bool InstallHandlers() {
    if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, &g_previousInt) == 0 &&
           ::sigaction(SIGTERM, &action, &g_previousTerm) == 0;
}

}  // namespace

bool CZontaraApp::WatchTerminationSignals() {
    if (m_pSignalNotifier != nullptr) {
        return true;
    }
    if (!InstallHandlers()) {
        return false;
    }
    m_pSignalNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(m_pSignalNotifier, &QSocketNotifier::activated, m_pSignalNotifier, [this] {
        unsigned char byte = 0;
        while (::read(g_signalPipe[0], &byte, 1) == 1) {
            OnTerminationSignal(byte);
        }
    });
    return true;
}

void CZontaraApp::OnTerminationSignal(int nSignal) {
    // The same road as the user's exit: a locked patch is unlocked and the close comes back once
    // it has been released. A patch still being locked cannot be unlocked yet and refuses the
    // close, so the request is kept and made again at the patch's next outcome.
    m_bTerminationRequested = true;
    CloseMainFrame();
}

void CZontaraApp::StopWatchingTerminationSignals() {
    if (m_pSignalNotifier == nullptr) {
        return;
    }
    ::sigaction(SIGINT, &g_previousInt, nullptr);
    ::sigaction(SIGTERM, &g_previousTerm, nullptr);
    delete m_pSignalNotifier;
    m_pSignalNotifier = nullptr;
}
