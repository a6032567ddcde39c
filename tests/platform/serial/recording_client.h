// A serial client that records what its port hands it, for tests to wait on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/serial/serial_server.h"

// The order in which several clients heard the bytes: "name:byte" entries.
struct ReceiveLog {
    std::mutex lock;
    std::vector<std::string> entries;
};

class RecordingClient : public CSerialClient {
public:
    explicit RecordingClient(std::string name = {}, ReceiveLog* log = nullptr)
        : m_name(std::move(name)), m_log(log) {}

    void OnReceive(int port, HANDLE handle, char byte) override {
        std::lock_guard<std::mutex> guard(m_lock);
        lastPort = port;
        lastHandle = handle;
        m_received += byte;
        if (m_log != nullptr) {
            std::lock_guard<std::mutex> logGuard(m_log->lock);
            m_log->entries.push_back(m_name + ":" + byte);
        }
        m_changed.notify_all();
    }
    void OnPortLost(int /*port*/, HANDLE /*handle*/, const std::string& why) override {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_losses;
        m_why = why;
        m_changed.notify_all();
    }

    // What arrived once `count` bytes did (or after 3 s).
    std::string WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> guard(m_lock);
        m_changed.wait_for(guard, std::chrono::seconds(3),
                           [&] { return m_received.size() >= count; });
        return m_received;
    }
    int WaitForLoss() {
        std::unique_lock<std::mutex> guard(m_lock);
        m_changed.wait_for(guard, std::chrono::seconds(3), [&] { return m_losses > 0; });
        return m_losses;
    }
    int Losses() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_losses;
    }

    int lastPort = 0;
    HANDLE lastHandle = nullptr;

private:
    std::string m_name;
    ReceiveLog* m_log;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::string m_received;
    int m_losses = 0;
    std::string m_why;
};
