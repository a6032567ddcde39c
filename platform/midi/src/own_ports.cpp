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

constexpr const char kDisconnected[] = "the MIDI input port was disconnected";

// A loopback input side: messages queue here and its own thread hands them on, so the sender
// never runs a receiver's call-back.
class LoopbackInput : public InputPort {
public:
    LoopbackInput(std::string pair, ShortMessageCallback callback, PortLostCallback lost);
    ~LoopbackInput() override;

    bool Start() override;
    void Stop() override;
    std::string Error() const override {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_error;
    }

    // The pair's side of the queue, called under the pair's lock. Put is false when the side is
    // full and refuses the message; a side that is not started takes nothing and is never full.
    bool Put(const ShortMessage& message, std::size_t limit);
    bool HasRoom(std::size_t limit) const {
        std::lock_guard<std::mutex> lock(m_lock);
        return !m_started || Pending() < limit;
    }
    void Vanish();

private:
    std::size_t Pending() const { return m_queue.size() + (m_delivering ? 1 : 0); }
    void Deliver();
    // Runs one call-back with the lock released; Stop waits for it.
    template <class Call>
    void HandOn(std::unique_lock<std::mutex>& lock, Call&& call);

    const std::string m_pair;
    const ShortMessageCallback m_callback;
    const PortLostCallback m_lost;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<ShortMessage> m_queue;
    bool m_started = false;
    bool m_delivering = false;
    bool m_ending = false;
    bool m_vanished = false;
    // Vanished, and the loss not yet handed on.
    bool m_lossPending = false;
    std::string m_error;
    std::thread m_thread;
};

// Every loopback pair of the process: its input sides, its queue limit and what was sent to it as
// system exclusive.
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
        {
            std::lock_guard<std::mutex> lock(m_lock);
            auto& inputs = m_pairs[pair].inputs;
            inputs.erase(std::remove(inputs.begin(), inputs.end(), input), inputs.end());
        }
        m_room.notify_all();
    }
    SendResult Send(const std::string& pair, const ShortMessage& message) {
        std::lock_guard<std::mutex> lock(m_lock);
        Pair& sides = m_pairs[pair];
        bool refused = false;
        for (LoopbackInput* input : sides.inputs) {
            refused = !input->Put(message, sides.queueLimit) || refused;
        }
        return refused ? SendResult::Busy : SendResult::Sent;
    }
    SendResult SendLong(const std::string& pair, std::vector<std::uint8_t> bytes,
                        std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(m_lock);
        Pair& sides = m_pairs[pair];
        const bool room = m_room.wait_for(lock, timeout, [&sides] {
            return std::all_of(
                sides.inputs.begin(), sides.inputs.end(),
                [&sides](const LoopbackInput* input) { return input->HasRoom(sides.queueLimit); });
        });
        if (!room) {
            return SendResult::Busy;
        }
        auto& sent = sides.longMessages;
        if (sent.size() >= kMostLongKept) {
            sent.erase(sent.begin());
        }
        sent.push_back(std::move(bytes));
        return SendResult::Sent;
    }
    std::vector<std::vector<std::uint8_t>> LongMessages(const std::string& pair) {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_pairs[pair].longMessages;
    }
    void SetQueueLimit(const std::string& pair, std::size_t messages) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_pairs[pair].queueLimit = messages;
        }
        m_room.notify_all();
    }
    void Disconnect(const std::string& pair) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            auto& inputs = m_pairs[pair].inputs;
            for (LoopbackInput* input : inputs) {
                input->Vanish();
            }
            inputs.clear();
        }
        m_room.notify_all();
    }
    // A side took a message from its queue (or dropped them all). The lock is taken so that a
    // long message checking for room either sees the change or is already waiting for this.
    void RoomMade() {
        { std::lock_guard<std::mutex> lock(m_lock); }
        m_room.notify_all();
    }

private:
    static constexpr std::size_t kMostLongKept = 64;
    struct Pair {
        std::vector<LoopbackInput*> inputs;
        std::size_t queueLimit = kLoopbackQueueLimit;
        std::vector<std::vector<std::uint8_t>> longMessages;
    };
    std::mutex m_lock;
    std::condition_variable m_room;
    std::map<std::string, Pair> m_pairs;
};

LoopbackInput::LoopbackInput(std::string pair, ShortMessageCallback callback, PortLostCallback lost)
    : m_pair(std::move(pair)), m_callback(std::move(callback)), m_lost(std::move(lost)) {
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

bool LoopbackInput::Put(const ShortMessage& message, std::size_t limit) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_started) {
            return true;
        }
        if (Pending() >= limit) {
            return false;
        }
        m_queue.push_back(message);
    }
    m_wake.notify_one();
    return true;
}

void LoopbackInput::Vanish() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_vanished) {
            return;
        }
        m_vanished = true;
        m_lossPending = true;
        m_error = kDisconnected;
    }
    m_wake.notify_one();
}

bool LoopbackInput::Start() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_started = true;
        if (!m_vanished) {
            return true;
        }
    }
    m_wake.notify_one();
    return false;
}

void LoopbackInput::Stop() {
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_started = false;
        m_queue.clear();
        // A call-back running when Stop came still finishes; wait for it.
        m_wake.wait(lock, [this] { return !m_delivering; });
    }
    LoopbackPairs::Instance().RoomMade();
}

template <class Call>
void LoopbackInput::HandOn(std::unique_lock<std::mutex>& lock, Call&& call) {
    m_delivering = true;
    lock.unlock();
    call();
    lock.lock();
    m_delivering = false;
    m_wake.notify_all();
}

void LoopbackInput::Deliver() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(
            lock, [this] { return m_ending || !m_queue.empty() || (m_started && m_lossPending); });
        if (m_ending) {
            return;
        }
        if (!m_queue.empty()) {
            const ShortMessage message = m_queue.front();
            m_queue.pop_front();
            HandOn(lock, [&] { m_callback(message); });
            lock.unlock();
            LoopbackPairs::Instance().RoomMade();
            lock.lock();
            continue;
        }
        // The loss comes after everything sent before it, once.
        m_lossPending = false;
        const std::string why = m_error;
        HandOn(lock, [&] {
            if (m_lost) {
                m_lost(why);
            }
        });
    }
}

class LoopbackOutput : public OutputPort {
public:
    explicit LoopbackOutput(std::string pair) : m_pair(std::move(pair)) {}

    SendResult SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
        return LoopbackPairs::Instance().Send(m_pair, {status, data1, data2, 0});
    }
    SendResult SendLong(const std::uint8_t* data, std::size_t size,
                        std::chrono::milliseconds timeout) override {
        if (size == 0 || size > kMostLongMessageBytes) {
            return SendResult::Failed;
        }
        return LoopbackPairs::Instance().SendLong(m_pair, {data, data + size}, timeout);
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

std::unique_ptr<InputPort> OpenOwnInput(const std::string& pair, ShortMessageCallback callback,
                                        PortLostCallback lost) {
    if (pair.empty()) {
        return std::make_unique<NullInput>();
    }
    return std::make_unique<LoopbackInput>(pair, std::move(callback), std::move(lost));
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

void SetLoopbackQueueLimit(const std::string& pair, std::size_t messages) {
    LoopbackPairs::Instance().SetQueueLimit(pair, messages);
}

void DisconnectLoopback(const std::string& pair) {
    LoopbackPairs::Instance().Disconnect(pair);
}

}  // namespace ztr::midi
