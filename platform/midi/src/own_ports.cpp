#include "own_ports.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace ztr::midi {

namespace {

// A loopback input side: messages queue here and its own thread hands them on, so the sender
// never runs a receiver's call-back.
class LoopbackInput : public InputPort {
public:
    LoopbackInput(std::string pair, ShortMessageCallback callback);
    ~LoopbackInput() override;

    bool Start() override;
    void Stop() override;
    std::string Error() const override { return {}; }

    void Put(const ShortMessage& message) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (!m_started || m_queue.size() >= kMostQueued) {
                return;
            }
            m_queue.push_back(message);
        }
        m_wake.notify_one();
    }

private:
    // A receiver that stopped taking messages loses the newest rather than the process memory.
    static constexpr std::size_t kMostQueued = 1u << 16;

    void Deliver();

    const std::string m_pair;
    const ShortMessageCallback m_callback;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<ShortMessage> m_queue;
    bool m_started = false;
    bool m_delivering = false;
    bool m_ending = false;
    std::thread m_thread;
};

// Every loopback pair of the process: its input sides and what was sent to it as system exclusive.
class LoopbackPairs {
public:
    static LoopbackPairs& Instance() {
        static LoopbackPairs pairs;
        return pairs;
    }
    void Attach(const std::string& pair, LoopbackInput* input) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_pairs[pair].inputs.push_back(input);
    }
    void Detach(const std::string& pair, LoopbackInput* input) {
        std::lock_guard<std::mutex> lock(m_lock);
        auto& inputs = m_pairs[pair].inputs;
        inputs.erase(std::remove(inputs.begin(), inputs.end(), input), inputs.end());
    }
    void Send(const std::string& pair, const ShortMessage& message) {
        std::lock_guard<std::mutex> lock(m_lock);
        for (LoopbackInput* input : m_pairs[pair].inputs) {
            input->Put(message);
        }
    }
    void SendLong(const std::string& pair, std::vector<std::uint8_t> bytes) {
        std::lock_guard<std::mutex> lock(m_lock);
        auto& sent = m_pairs[pair].longMessages;
        if (sent.size() >= kMostLongKept) {
            sent.erase(sent.begin());
        }
        sent.push_back(std::move(bytes));
    }
    std::vector<std::vector<std::uint8_t>> LongMessages(const std::string& pair) {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_pairs[pair].longMessages;
    }

private:
    static constexpr std::size_t kMostLongKept = 64;
    struct Pair {
        std::vector<LoopbackInput*> inputs;
        std::vector<std::vector<std::uint8_t>> longMessages;
    };
    std::mutex m_lock;
    std::map<std::string, Pair> m_pairs;
};

LoopbackInput::LoopbackInput(std::string pair, ShortMessageCallback callback)
    : m_pair(std::move(pair)), m_callback(std::move(callback)) {
    m_thread = std::thread([this] { Deliver(); });
    LoopbackPairs::Instance().Attach(m_pair, this);
}

LoopbackInput::~LoopbackInput() {
    LoopbackPairs::Instance().Detach(m_pair, this);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_ending = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

bool LoopbackInput::Start() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_started = true;
    return true;
}

void LoopbackInput::Stop() {
    std::unique_lock<std::mutex> lock(m_lock);
    m_started = false;
    m_queue.clear();
    // A message being handed on when Stop came still reaches the call-back; wait for it.
    m_wake.wait(lock, [this] { return !m_delivering; });
}

void LoopbackInput::Deliver() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_ending || !m_queue.empty(); });
        if (m_ending) {
            return;
        }
        const ShortMessage message = m_queue.front();
        m_queue.pop_front();
        m_delivering = true;
        lock.unlock();
        m_callback(message);
        lock.lock();
        m_delivering = false;
        m_wake.notify_all();
    }
}

class LoopbackOutput : public OutputPort {
public:
    explicit LoopbackOutput(std::string pair) : m_pair(std::move(pair)) {}

    SendResult SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
        LoopbackPairs::Instance().Send(m_pair, {status, data1, data2, 0});
        return SendResult::Sent;
    }
    SendResult SendLong(const std::uint8_t* data, std::size_t size,
                        std::chrono::milliseconds /*timeout*/) override {
        if (size == 0 || size > kMostLongMessageBytes) {
            return SendResult::Failed;
        }
        LoopbackPairs::Instance().SendLong(m_pair, {data, data + size});
        return SendResult::Sent;
    }
    std::string Error() const override { return {}; }

private:
    const std::string m_pair;
};

class NullInput : public InputPort {
public:
    bool Start() override { return true; }
    void Stop() override {}
    std::string Error() const override { return {}; }
};

class NullOutput : public OutputPort {
public:
    SendResult SendShort(std::uint8_t, std::uint8_t, std::uint8_t) override {
        return SendResult::Sent;
    }
    SendResult SendLong(const std::uint8_t*, std::size_t size, std::chrono::milliseconds) override {
        return size == 0 || size > kMostLongMessageBytes ? SendResult::Failed : SendResult::Sent;
    }
    std::string Error() const override { return {}; }
};

}  // namespace

std::unique_ptr<InputPort> OpenOwnInput(const std::string& pair, ShortMessageCallback callback) {
    if (pair.empty()) {
        return std::make_unique<NullInput>();
    }
    return std::make_unique<LoopbackInput>(pair, std::move(callback));
}

std::unique_ptr<OutputPort> OpenOwnOutput(const std::string& pair) {
    if (pair.empty()) {
        return std::make_unique<NullOutput>();
    }
    return std::make_unique<LoopbackOutput>(pair);
}

std::vector<std::vector<std::uint8_t>> LoopbackLongMessages(const std::string& pair) {
    return LoopbackPairs::Instance().LongMessages(pair);
}

}  // namespace ztr::midi
