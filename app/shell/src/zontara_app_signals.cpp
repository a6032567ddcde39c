// The stop signals end the program as the user's exit does: SIGINT and SIGQUIT (a terminal's
// Ctrl+C and Ctrl+\), SIGTERM (kill, a service manager) and SIGHUP (the terminal or the SSH
// session closed). Each is a request to stop: a running patch is unlocked, which finishes the files
// it writes, rather than the process being killed with its recordings half written; SIGQUIT too,
// for the core it would leave is worth less than the recording it would cost. A signal handler
// may do almost nothing safely, so it only writes the signal's number to a pipe; the event loop
// reads it and closes the program on the GUI thread.
//
// A signal that comes while a modal question is open (or a menu) ends the question as cancelled
// first: the close waits until the loop of the question has returned, for the code that asked
// goes on with the document it asked about. Nothing is asked after a signal.
//
// The event loop cannot read the pipe while the GUI thread is busy opening a patch, which a damaged
// or hostile file can make long, and the program cannot end cleanly while a patch is being locked
// (a block's Init may wait on a device that never answers). A watchdog thread sees every signal
// too: when such work is still under way a moment after the signal, it ends the program at once,
// as it does on a second signal, which is what a terminal user pressing Ctrl+C again expects.
//
// One request may arrive twice: GNU timeout, for one, signals the program and then its whole
// process group, the program again included. A repeat of the first signal within kSameRequestMs of
// it is therefore the same request and changes nothing; a later one, or another signal, is a
// second request.
//
// Until the handlers are installed the signals are held back (blocked), from the first line of the
// program on: one that comes during start-up is taken as soon as they are.
//
// SIGXFSZ is ignored from that first line on: its default action kills the program when a write
// goes past the file-size limit (RLIMIT_FSIZE: a shell's ulimit -f, systemd's LimitFSIZE=), before
// the write can fail. Ignored, the write fails with EFBIG, and every writer reports it as it
// reports a full disk and keeps what the file holds. SIGPIPE is ignored for the same reason: a
// hidden run whose message log is piped into a reader that ends (`| head`) would otherwise be
// killed at its next line, in the middle of its recordings.
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <thread>

#include "platform/file_descriptor.h"
#include "platform/process.h"
#include "zontara/app/shell/long_gui_work.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"

ZTR_SOURCE_VERSION()

namespace {

// How long a load may keep the GUI thread, or a lock the patch, after a signal before the program
// ends at once.
constexpr auto kBusyGrace = std::chrono::seconds(2);
// What the watchdog's pipe carries when the watch ends rather than a signal.
constexpr unsigned char kEndWatch = 0;
// How soon after the first signal a repeat of it is taken for the same request: long enough for
// the copies a process group's signal makes, short enough that a user's second Ctrl+C is heard.
constexpr long long kSameRequestMs = 500;

// Made once per process: the write ends are all the handler touches.
struct SignalPipe {
    ztr::CFileDescriptor read;
    ztr::CFileDescriptor write;
    // The handler must never block on a full pipe; the reader blocks only when asked to.
    bool Make(bool bBlockingRead) {
        int fds[2] = {-1, -1};
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read.Reset(fds[0]);
        write.Reset(fds[1]);
        return ::fcntl(fds[1], F_SETFL, O_NONBLOCK) == 0 &&
               (bBlockingRead || ::fcntl(fds[0], F_SETFL, O_NONBLOCK) == 0);
    }
};
SignalPipe g_toEventLoop;
SignalPipe g_toWatchdog;
std::thread* g_pWatchdog = nullptr;
// The first signal of the watch and when it came (monotonic milliseconds), packed into one word
// so that the handler reads and sets both at once: 0 until a signal came.
std::atomic<unsigned long long> g_firstSignal{0};
static_assert(std::atomic<unsigned long long>::is_always_lock_free);
// Signals the event loop has taken.
std::atomic<int> g_nHandled{0};
// Set when the watch ends, so that a wait for the event loop ends with it.
std::atomic<bool> g_bEnding{false};
// The signals that ask the program to stop, and the handlers found before ours, put back when the
// application object goes.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t kStopSignalCount = std::size(kStopSignals);
struct sigaction g_previous[kStopSignalCount] = {};

[[noreturn]] void EndAtOnce(int nSignal) {
    static const char szText[] = "zontara: ending at once on a signal\n";
    [[maybe_unused]] const bool bWritten = ztr::WriteAll(STDERR_FILENO, szText, sizeof szText - 1);
    ::_exit(128 + nSignal);
}

// clock_gettime may be called in a signal handler.
long long MonotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

extern "C" void OnSignal(int nSignal) {
    const long long nNow = MonotonicMs();
    unsigned long long first = 0;
    const unsigned long long self =
        static_cast<unsigned long long>(nNow) << 8 | static_cast<unsigned char>(nSignal);
    if (!g_firstSignal.compare_exchange_strong(first, self)) {
        const bool bSameSignal = static_cast<int>(first & 0xFF) == nSignal;
        if (bSameSignal && nNow - static_cast<long long>(first >> 8) <= kSameRequestMs)
            return;
        EndAtOnce(nSignal);
    }
    const int nSavedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(nSignal);
    // A full pipe already holds a request to close: losing this one changes nothing.
    [[maybe_unused]] const bool bToLoop = ztr::WriteAll(g_toEventLoop.write.Get(), &byte, 1);
    [[maybe_unused]] const bool bToWatchdog = ztr::WriteAll(g_toWatchdog.write.Get(), &byte, 1);
    errno = nSavedErrno;
}

void WatchForBusyLoads() {
    for (;;) {
        unsigned char byte = kEndWatch;
        const ssize_t nRead = ztr::ReadRetrying(g_toWatchdog.read.Get(), &byte, 1);
        if (nRead <= 0 || byte == kEndWatch)
            return;
        // Until the event loop takes the signal and no work it cannot cut short is left: a
        // start-up that is merely slow is waited for, a load or a lock still running once the
        // grace has passed is not.
        const auto deadline = std::chrono::steady_clock::now() + kBusyGrace;
        while ((g_nHandled.load() == 0 || ztr::IsLongGuiWorkUnderWay()) && !g_bEnding.load()) {
            if (std::chrono::steady_clock::now() >= deadline && ztr::IsLongGuiWorkUnderWay())
                EndAtOnce(byte);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

sigset_t TerminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int nSignal : kStopSignals)
        sigaddset(&set, nSignal);
    return set;
}

// A program started with SIGHUP ignored was started to outlive its terminal (nohup): it stays
// ignored.
bool IsKeptIgnored(int nSignal, const struct sigaction& found) {
    return nSignal == SIGHUP && (found.sa_flags & SA_SIGINFO) == 0 && found.sa_handler == SIG_IGN;
}

bool InstallHandlers() {
    if (!g_toEventLoop.read.Valid() && (!g_toEventLoop.Make(false) || !g_toWatchdog.Make(true)))
        return false;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kStopSignalCount; ++i) {
        if (::sigaction(kStopSignals[i], nullptr, &g_previous[i]) != 0)
            return false;
        if (IsKeptIgnored(kStopSignals[i], g_previous[i]))
            continue;
        if (::sigaction(kStopSignals[i], &action, nullptr) != 0)
            return false;
    }
    return true;
}

}  // namespace

bool CZontaraApp::WatchTerminationSignals() {
    if (m_pSignalNotifier != nullptr) {
        return true;
    }
    if (!InstallHandlers()) {
        return false;
    }
    // The watchdog is started with the signals still held, so that they reach this thread.
    g_firstSignal = 0;
    g_nHandled = 0;
    g_bEnding = false;
    if (g_pWatchdog == nullptr)
        g_pWatchdog = new std::thread(WatchForBusyLoads);
    m_pSignalNotifier = new QSocketNotifier(g_toEventLoop.read.Get(), QSocketNotifier::Read);
    QObject::connect(m_pSignalNotifier, &QSocketNotifier::activated, m_pSignalNotifier, [this] {
        unsigned char byte = 0;
        while (ztr::ReadRetrying(g_toEventLoop.read.Get(), &byte, 1) == 1) {
            ++g_nHandled;
            OnTerminationSignal(byte);
        }
    });
    const sigset_t held = TerminationSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
    return true;
}

void CZontaraApp::PrepareSignalsAtStart() {
    const sigset_t held = TerminationSignals();
    ::pthread_sigmask(SIG_BLOCK, &held, nullptr);
    ztr::IgnoreWriteSignals();
}

void CZontaraApp::OnTerminationSignal(int nSignal) {
    // The same road as the user's exit: a locked patch is unlocked and the close comes back once
    // it has been released. A patch still being locked cannot be unlocked yet and refuses the
    // close, so the request is kept and made again at the patch's next outcome. From here on the
    // run is unattended: a question open now is cancelled, and none is asked any more (unsaved
    // changes are dropped as in a hidden run), for whoever sent the signal wants the program to
    // end and may not be there to answer.
    m_bTerminationRequested = true;
    CloseMainFrame();
}

void CZontaraApp::StopWatchingTerminationSignals() {
    if (m_pSignalNotifier == nullptr) {
        return;
    }
    // A signal from here on would find the default action, which kills: the program ends on its
    // own anyway.
    for (std::size_t i = 0; i < kStopSignalCount; ++i) {
        struct sigaction& previous = g_previous[i];
        if (previous.sa_handler == SIG_DFL && (previous.sa_flags & SA_SIGINFO) == 0)
            previous.sa_handler = SIG_IGN;
        ::sigaction(kStopSignals[i], &previous, nullptr);
    }
    delete m_pSignalNotifier;
    m_pSignalNotifier = nullptr;
    g_bEnding = true;
    const unsigned char byte = kEndWatch;
    if (ztr::WriteAll(g_toWatchdog.write.Get(), &byte, 1) && g_pWatchdog != nullptr)
        g_pWatchdog->join();
    else if (g_pWatchdog != nullptr)
        g_pWatchdog->detach();
    delete g_pWatchdog;
    g_pWatchdog = nullptr;
}
