// The sending side's records on one connected socket, kept whole and in order: a record goes out
// at once when the socket takes it all, else it (or what is left of it) waits in a queue that a
// thread of the block's own drains as the socket becomes writable. A record none of whose bytes
// left within 2000 ms is dropped (the value is lost, the stream stays whole); one begun is always
// finished, since the receiver cannot resynchronise. A few records at most wait: beyond them new
// values are dropped, as a socket that is not writable drops them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/types.h"
#include "socket_error.h"

class CStreamSender {
public:
    enum class Outcome { Sent, Queued, Dropped, Failed };

    static constexpr int kWaitMs = 2000;
    static constexpr std::size_t kMostWaiting = 4;

    CStreamSender() = default;
    ~CStreamSender();
    CStreamSender(const CStreamSender&) = delete;
    CStreamSender& operator=(const CStreamSender&) = delete;

    // Sends on `fd` (which stays the caller's) from now on.
    void Start(int fd);
    // Ends the thread; records still waiting are dropped.
    void Stop();

    // One record: the 4-byte size and the first `size` bytes of *payload. A payload that must
    // wait is taken over, and *payload becomes a buffer of an earlier record that has left (or an
    // empty one), so a stream of large values neither copies nor allocates them a step. A failure
    // of an earlier queued record is answered here, once.
    Outcome Send(std::vector<BYTE>* payload, DWORD size, SocketError* error);

    // The payload buffers held: those of waiting records and the spares, each at most
    // kMostWaiting, so a peer that reads slowly or never costs at most 2 x kMostWaiting values.
    std::size_t HeldBuffers();

private:
    struct Record {
        BYTE size[4];
        std::vector<BYTE> payload;
        std::size_t length = 0;  // of size and payload
        std::size_t sent = 0;
        std::chrono::steady_clock::time_point deadline;
    };

    void Run();
    // Writes what the socket takes of *record now; false on a socket failure.
    bool WriteSome(Record* record);
    // Takes the front record off the queue, keeping its buffer for a later Send.
    void Retire();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Record> m_waiting;
    std::vector<std::vector<BYTE>> m_spare;  // payload buffers of records that left
    bool m_stopping = false;
    bool m_failed = false;
    SocketError m_failure;
    int m_fd = -1;
    std::thread m_thread;
};
