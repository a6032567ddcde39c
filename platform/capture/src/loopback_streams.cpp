#include "loopback_streams.h"

#include <time.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "device_claims.h"
#include "platform/capture/loopback.h"
#include "platform/capture/test_pattern.h"

namespace ztr::capture {

namespace {

std::int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

class LoopbackStream;

// The started push stream, which PushFrame and Unplug reach.
std::mutex g_pushLock;
LoopbackStream* g_pushStream = nullptr;
std::atomic<std::uint64_t> g_pushedDelivered{0};

std::mutex g_deviceFormatLock;
FrameFormat g_deviceFormat{PixelFormat::Bgr24, 320, 240};

class LoopbackStream : public CaptureStream {
public:
    LoopbackStream(const std::string& busPath, bool pushed, const FrameFormat& format, double fps,
                   StreamEvents events)
        : m_claim(busPath),
          m_pushed(pushed),
          m_format(format),
          m_fps(fps),
          m_events(std::move(events)),
          m_frameBytes(FrameBytes(format)),
          m_buffer(m_frameBytes) {}

    ~LoopbackStream() override { Stop(); }

    FrameFormat Format() const override { return m_format; }
    double Fps() const override { return m_fps; }

    bool Start(std::string* why) override {
        Stop();
        if (m_pushed) {
            std::lock_guard<std::mutex> guard(g_pushLock);
            if (g_pushStream != nullptr) {
                if (why != nullptr) {
                    *why = detail::kBusy;
                }
                return false;
            }
            g_pushStream = this;
        }
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stopping = false;
            m_lost = false;
            m_queue.clear();
        }
        m_thread = std::thread([this] { m_pushed ? RunPushed() : RunPattern(); });
        return true;
    }

    void Stop() override {
        if (m_pushed) {
            std::lock_guard<std::mutex> guard(g_pushLock);
            if (g_pushStream == this) {
                g_pushStream = nullptr;
            }
        }
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    // Any thread: the buffer itself is the device thread's.
    bool Push(const std::vector<std::uint8_t>& frame) {
        if (frame.size() != m_frameBytes) {
            return false;
        }
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_queue.push_back(frame);
        }
        m_wake.notify_all();
        return true;
    }

    void Unplug() {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_lost = true;
        }
        m_wake.notify_all();
    }

private:
    void Deliver(std::uint64_t sequence) {
        Frame frame{m_buffer, m_format, sequence, MonotonicNs()};
        if (m_events.frame) {
            m_events.frame(frame);
        }
        if (m_buffer.size() != m_frameBytes) {
            m_buffer.assign(m_frameBytes, 0);  // a sink that swapped in a wrong size
        }
    }

    // Frame n is due n periods after Start; a sink slower than the rate skips frames, and the
    // sequence says how many.
    void RunPattern() {
        const auto period = std::chrono::nanoseconds(
            static_cast<std::int64_t>(std::llround(1e9 / (m_fps > 0.0 ? m_fps : 25.0))));
        const auto start = std::chrono::steady_clock::now();
        std::uint64_t n = 0;
        std::unique_lock<std::mutex> guard(m_lock);
        while (!m_stopping) {
            const auto due = start + period * static_cast<std::int64_t>(n);
            if (m_wake.wait_until(guard, due, [this] { return m_stopping; })) {
                break;
            }
            guard.unlock();
            DrawTestPattern(n, m_format, m_buffer.data());
            Deliver(n);
            guard.lock();
            const auto late = std::chrono::steady_clock::now() - start;
            const auto next = static_cast<std::uint64_t>(late / period) + 1;
            n = next > n + 1 ? next : n + 1;
        }
    }

    void RunPushed() {
        std::uint64_t n = 0;
        std::unique_lock<std::mutex> guard(m_lock);
        while (true) {
            m_wake.wait(guard, [this] { return m_stopping || m_lost || !m_queue.empty(); });
            if (m_stopping) {
                return;
            }
            if (m_lost) {
                guard.unlock();
                if (m_events.lost) {
                    m_events.lost("the device was unplugged");
                }
                guard.lock();
                m_wake.wait(guard, [this] { return m_stopping; });
                return;
            }
            std::vector<std::uint8_t> frame = std::move(m_queue.front());
            m_queue.pop_front();
            guard.unlock();
            m_buffer.swap(frame);
            Deliver(n++);
            g_pushedDelivered.fetch_add(1);
            guard.lock();
        }
    }

    detail::ClaimGuard m_claim;
    const bool m_pushed;
    const FrameFormat m_format;
    const double m_fps;
    StreamEvents m_events;
    const std::size_t m_frameBytes;
    std::vector<std::uint8_t> m_buffer;  // the device thread's

    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_lost = false;
    std::deque<std::vector<std::uint8_t>> m_queue;
    std::thread m_thread;
};

}  // namespace

namespace detail {

std::unique_ptr<CaptureStream> OpenLoopback(const std::string& busPath, bool pushed,
                                            const FrameFormat& format, double fps,
                                            StreamEvents events, OpenError* error) {
    if (FrameBytes(format) == 0) {
        if (error != nullptr) {
            *error = {OpenRefusal::Format,
                      std::string(PixelFormatName(format.pixels)) + " is not supported at " +
                          std::to_string(format.width) + "x" + std::to_string(format.height)};
        }
        return nullptr;
    }
    if (!Claim(busPath)) {
        if (error != nullptr) {
            *error = {OpenRefusal::Busy, kBusy};
        }
        return nullptr;
    }
    return std::make_unique<LoopbackStream>(busPath, pushed, format, fps, std::move(events));
}

}  // namespace detail

namespace loopback {

bool PushFrame(const std::vector<std::uint8_t>& frame) {
    std::lock_guard<std::mutex> guard(g_pushLock);
    return g_pushStream != nullptr && g_pushStream->Push(frame);
}

std::optional<FrameFormat> PushFormat() {
    std::lock_guard<std::mutex> guard(g_pushLock);
    if (g_pushStream == nullptr) {
        return std::nullopt;
    }
    return g_pushStream->Format();
}

std::uint64_t PushedDelivered() {
    return g_pushedDelivered.load();
}

void Unplug() {
    std::lock_guard<std::mutex> guard(g_pushLock);
    if (g_pushStream != nullptr) {
        g_pushStream->Unplug();
    }
}

void SetDeviceFormat(const FrameFormat& format) {
    std::lock_guard<std::mutex> guard(g_deviceFormatLock);
    g_deviceFormat = format;
}

FrameFormat DeviceFormat() {
    std::lock_guard<std::mutex> guard(g_deviceFormatLock);
    return g_deviceFormat;
}

}  // namespace loopback

}  // namespace ztr::capture
