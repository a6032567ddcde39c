// The receiving side's socket thread: it listens on the block's port from the connection to the
// scheduler to the disconnection, accepts one sender at a time and, once the block watches, sets
// the block's wake event when the sender's socket has bytes (or has closed). The block takes the
// bytes on its scheduler thread and re-arms the watch at the end of each step, as a network-event
// selection re-arms after a read.
//
// A sender the block drops is closed by this thread, which then accepts the next one, so a peer
// that sends garbage or leaves mid-value never ends the listening. A sender that goes quiet in the
// middle of a value sets off no event of its own: the block gives a deadline, at which the thread
// sets the wake event as if bytes had come, so that the block finds the value overdue.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/types.h"
#include "socket_io.h"

class CStreamWatcher {
public:
    CStreamWatcher();
    ~CStreamWatcher();
    CStreamWatcher(const CStreamWatcher&) = delete;
    CStreamWatcher& operator=(const CStreamWatcher&) = delete;

    // Listens on `port` and starts the thread.
    bool Start(int port, SocketError* error);
    // Ends the thread and closes the listening and the connected socket.
    void Stop();
    bool Running() const { return m_thread.joinable(); }

    // The connected sender's socket, waiting at most `timeoutMs` for one; -1 when none came, or the
    // watcher was stopped.
    int WaitForPeer(int timeoutMs);
    // The connected sender's socket, or -1.
    int Peer();
    // Closes the connected sender; the next one is accepted.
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
    void Run();
    void Signal(int eventFd);

    std::mutex m_lock;
    std::condition_variable m_peerChanged;
    CSocketFd m_listener;
    int m_peer = -1;
    int m_dropped = -1;  // closed by the thread
    HANDLE m_event = nullptr;
    bool m_signalled = false;
    bool m_hasDeadline = false;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_stopping = false;
    int m_stopFd = -1;   // eventfd: end the thread, wake WaitReadable
    int m_rearmFd = -1;  // eventfd: the watched set changed
    std::thread m_thread;
};
