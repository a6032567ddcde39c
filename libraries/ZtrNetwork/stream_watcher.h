// The receiving side's socket thread: it listens on the block's port from the connection to the
// scheduler to the disconnection, serves one sender at a time and, once the block watches, sets
// the block's wake event when the served sender's socket has bytes (or has closed). The block takes
// the bytes on its scheduler thread and re-arms the watch at the end of each step, as a
// network-event selection re-arms after a read.
//
// Senders that connect while one is served are accepted at once and wait, in the order they came,
// up to kMostWaitingSenders of them; one more is closed at its accept (the first time in a run with
// the refusal callback's message). Each sender keeps the time of its accept, from which the block
// counts the time-out of its header: an idle connection, or several slow ones, hold the port for
// one time-out, not one each. A sender the block drops is closed by this thread and the next
// waiting one is served, so a peer that sends garbage or leaves mid-value never ends the listening.
// A sender that goes quiet sets off no event of its own: the block gives a deadline, at which the
// thread sets the wake event as if bytes had come, so that the block finds the record overdue.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/types.h"
#include "socket_io.h"

// Senders that may wait behind the one served: enough for a sending patch that restarts while a
// stale connection is still served, few enough that a flood of connections takes no resources.
inline constexpr std::size_t kMostWaitingSenders = 4;

// The sender served: its socket (-1 for none), when it was accepted, and a number that tells one
// connection from the next.
struct StreamPeer {
    int fd = -1;
    std::chrono::steady_clock::time_point acceptedAt;
    unsigned long serial = 0;
};

class CStreamWatcher {
public:
    CStreamWatcher();
    ~CStreamWatcher();
    CStreamWatcher(const CStreamWatcher&) = delete;
    CStreamWatcher& operator=(const CStreamWatcher&) = delete;

    // Listens on `port` and starts the thread. `onRefused` is called on the thread, before the
    // sender's socket is closed, for the first sender refused since this start.
    bool Start(int port, SocketError* error, std::function<void()> onRefused = {});
    // Ends the thread and closes the listening socket and every sender's.
    void Stop();
    bool Running() const { return m_thread.joinable(); }

    // The served sender, waiting at most `timeoutMs` for one; none when none came, or the watcher
    // was stopped.
    StreamPeer WaitForPeer(int timeoutMs);
    // The served sender, or none.
    StreamPeer Peer();
    // Closes the served sender; the next waiting one (or the next to connect) is served.
    void DropPeer();
    // Readability of `fd`, waiting at most `timeoutMs`; false on time-out or stop.
    bool WaitReadable(int fd, int timeoutMs);

    // From now on a readable sender sets `event`, once per Rearm.
    void Watch(HANDLE event);
    void Unwatch();
    void Rearm();
    // The watched event is also set once `deadline` has passed (a later call replaces it).
    void WakeAt(std::chrono::steady_clock::time_point deadline);
    void NoWake();

private:
    struct Waiting {
        int fd;
        std::chrono::steady_clock::time_point acceptedAt;
    };

    void Run();
    void Accept();
    void Signal(int eventFd);
    void CloseAll();

    std::mutex m_lock;
    std::condition_variable m_peerChanged;
    CSocketFd m_listener;
    StreamPeer m_peer;
    unsigned long m_serial = 0;
    std::deque<Waiting> m_waiting;
    std::vector<int> m_dropped;  // closed by the thread
    std::function<void()> m_onRefused;
    bool m_refusedOnce = false;  // touched by the thread only
    HANDLE m_event = nullptr;
    bool m_signalled = false;
    bool m_hasDeadline = false;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_stopping = false;
    int m_stopFd = -1;   // eventfd: end the thread, wake WaitReadable
    int m_rearmFd = -1;  // eventfd: the watched set changed
    std::thread m_thread;
};
