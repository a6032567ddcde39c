// One open serial port: its device, its clients, its write queue and its I/O thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial/serial_server.h"

namespace ztr::serial {

struct WriteRequest {
    CSerialClient* owner;
    BYTE value;
    DWORD delay;  // ms since the previous byte; 0 = at once
};

class PortServer {
public:
    PortServer(int port, HANDLE handle, int fd, std::string mode, std::string path);
    ~PortServer();  // stops the thread and closes the device
    PortServer(const PortServer&) = delete;
    PortServer& operator=(const PortServer&) = delete;

    // False (with the reason) when the thread cannot start.
    bool Start(std::string& why);

    void AddClient(CSerialClient* client);
    void RemoveClient(CSerialClient* client);
    // Queues `count` bytes as one run under one lock: nothing another client queues comes between
    // them. The first waits `delay` (NULL: the inter-byte delay), the others the inter-byte
    // delay. A run that would pass the maximum queue length is dropped whole.
    void Queue(CSerialClient* owner, const BYTE* bytes, std::size_t count, const DWORD* delay);
    void UpdateInterbyteDelay();
    void UpdateMaxQueueLength();
    int InterbyteDelay();
    int MaxQueueLength();

    const int port;
    const HANDLE handle;
    const std::string mode;
    const std::string path;
    int users = 1;  // guarded by the server list's lock

private:
    void Run();
    // Moves what may leave now from the queue into m_sending; the ms to wait otherwise (-1: none).
    int TakeDue();
    bool Send(std::string& why);
    bool Receive(std::string& why);
    void Lose(const std::string& why);
    void Wake();

    const int m_fd;
    int m_wakeFd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};

    std::mutex m_lock;  // guards what follows
    std::vector<CSerialClient*> m_clients;
    std::deque<WriteRequest> m_queue;
    DWORD m_interbyteDelay = 0;
    DWORD m_maxQueueLength = 0;
    bool m_lost = false;
    std::string m_lostWhy;

    // The I/O thread's own.
    std::vector<BYTE> m_sending;
    std::uint64_t m_lastWrite = 0;
    bool m_wrote = false;
};

// Microseconds on the monotonic clock; 64 bits, so the delay arithmetic never meets a wrap.
std::uint64_t NowUs();

}  // namespace ztr::serial
