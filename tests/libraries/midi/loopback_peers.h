// The test's own peers of the MIDI blocks on the device layer's loopback pair "loopback": a
// receiver of what the output blocks send, a stalled receiver that fills the pair's queue, a
// keyboard that plays to the input blocks and witnesses that tell when an input block has had
// what was played. The "Device" combos list the layer's own ports first: outputs 0 default,
// 1 null, 2 loopback; inputs 0 null, 1 loopback.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "midi_test_host.h"
#include "platform/midi/midi_device.h"
#include "platform/sync.h"

namespace miditest {

constexpr int kLoopbackOutput = 2;
constexpr int kLoopbackInput = 1;
constexpr const char kPair[] = "loopback";

// The test's own input side of the loopback pair.
class Receiver {
public:
    Receiver() {
        m_port = ztr::midi::OpenInput(
            kPair,
            [this](const ztr::midi::ShortMessage& m) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_messages.push_back({m.status, m.data1, m.data2});
                m_arrived.notify_all();
            },
            nullptr);
        m_port->Start();
    }
    // Everything received once `count` messages arrived (or a generous while passed).
    std::vector<Message> WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(m_lock);
        m_arrived.wait_for(lock, std::chrono::seconds(10),
                           [&] { return m_messages.size() >= count; });
        return m_messages;
    }
    // Everything the block sent, once a marker sent behind it has arrived (the pair keeps the
    // order of what is sent to it).
    std::vector<Message> Settled() {
        const Message marker{0xFE, 0x7F, 0x7F};
        ztr::midi::OpenOutput(kPair, nullptr)->SendShort(0xFE, 0x7F, 0x7F);
        std::unique_lock<std::mutex> lock(m_lock);
        m_arrived.wait_for(lock, std::chrono::seconds(10), [&] {
            return std::find(m_messages.begin(), m_messages.end(), marker) != m_messages.end();
        });
        std::vector<Message> all = m_messages;
        all.erase(std::remove(all.begin(), all.end(), marker), all.end());
        return all;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<Message> m_messages;
    std::unique_ptr<ztr::midi::InputPort> m_port;
};

// An input side of the loopback pair whose call-back holds the first message it gets until
// Release: with a queue limit of 1 the pair is full from then on, as a port whose reader
// stopped reading.
class StalledReceiver {
public:
    StalledReceiver() {
        m_port = ztr::midi::OpenInput(
            kPair,
            [this](const ztr::midi::ShortMessage& m) {
                std::unique_lock<std::mutex> lock(m_lock);
                m_messages.push_back({m.status, m.data1, m.data2});
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_released; });
            },
            nullptr);
        m_port->Start();
    }
    ~StalledReceiver() {
        Release();
        m_port.reset();
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_released = true;
        m_changed.notify_all();
    }
    std::vector<Message> WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait_for(lock, std::chrono::seconds(10),
                           [&] { return m_messages.size() >= count; });
        return m_messages;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Message> m_messages;
    bool m_released = false;
    std::unique_ptr<ztr::midi::InputPort> m_port;
};

// Sends on the loopback pair as a keyboard on the port would.
class Keyboard {
public:
    ztr::midi::SendResult Send(const Message& m) {
        return m_port->SendShort(static_cast<BYTE>(m[0]), static_cast<BYTE>(m[1]),
                                 static_cast<BYTE>(m[2]));
    }
    // Every message, in order: one the pair's queue has no room for yet is sent again.
    void Play(const std::vector<Message>& messages) {
        for (const Message& m : messages) {
            ztr::midi::SendResult result;
            while ((result = Send(m)) == ztr::midi::SendResult::Busy) {
                std::this_thread::yield();
            }
            ASSERT_EQ(result, ztr::midi::SendResult::Sent);
        }
    }

private:
    std::unique_ptr<ztr::midi::OutputPort> m_port = ztr::midi::OpenOutput(kPair, nullptr);
};

inline bool Woken(MidiHost& host, DWORD ms = 5000) {
    return WaitForSingleObject(host.scheduler.WakeEvent(), ms) == WAIT_OBJECT_0;
}

// Waits until a MessageInput opened on the same port after the block under test has output
// `last`: the port hands each message to its listeners in the order they opened it, so the block
// has it too by then.
inline void WaitUntilDelivered(MidiHost& witness, const Message& last) {
    for (int i = 0; i < 500; ++i) {
        const auto seen = witness.PublishedMessages();
        if (!seen.empty() && seen.back() == last) {
            return;
        }
        if (Woken(witness, 10)) {
            witness.Execute();
        }
    }
}

// An Input block on the loopback pair, opened after the block under test, woken by Control
// Change `control` on `channel` (1..16) and by the loss of the port: once it woke, the block
// under test has had everything played before (the port hands on in opening order).
class DeliveryWitness {
public:
    DeliveryWitness(int channel, int control) {
        EXPECT_EQ(m_host.SetInt(0, kLoopbackInput), S_OK);
        EXPECT_EQ(m_host.SetInt(2, channel), S_OK);
        EXPECT_EQ(m_host.SetInt(3, control), S_OK);
        EXPECT_EQ(m_host.Init(), S_OK);
        EXPECT_EQ(m_host.Start(), S_OK);
    }
    ~DeliveryWitness() { Close(); }
    bool Woken() { return miditest::Woken(m_host, 60000); }
    void Close() {
        if (m_open) {
            m_host.Stop();
            m_host.Done();
            m_open = false;
        }
    }

private:
    MidiHost m_host{CLSID_MidiInput};
    bool m_open = true;
};

}  // namespace miditest
