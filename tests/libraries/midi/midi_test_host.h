// A MIDI block on the generic fake host: messages and buffers put on its inputs, and what it
// published read back as messages, buffers and integers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "generic_host.h"
#include "midi_clsids.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/sound.h"

namespace miditest {

using Message = std::array<int, 3>;

struct Command {
    int status;
    int data1;
    int data2;
    DWORD time;
    bool operator==(const Command&) const = default;
};

template <class Interface>
Interface* As(IZontaraDatatype* object, REFIID iid) {
    void* typed = nullptr;
    EXPECT_EQ(object->QueryInterface(iid, &typed), S_OK);
    object->Release();
    return static_cast<Interface*>(typed);
}

inline Message MessageOf(const gentest::Bytes& serialized) {
    EXPECT_EQ(serialized.size(), 3u);
    return {serialized[0], serialized[1], serialized[2]};
}

inline std::vector<Command> CommandsOf(const gentest::Bytes& s) {
    std::vector<Command> commands;
    auto u32 = [&](std::size_t at) {
        return DWORD{s[at]} | DWORD{s[at + 1]} << 8 | DWORD{s[at + 2]} << 16 |
               DWORD{s[at + 3]} << 24;
    };
    const DWORD n = u32(0);
    for (DWORD i = 0; i < n; ++i) {
        const std::size_t at = 4 + 8 * i;
        commands.push_back({s[at], s[at + 1], s[at + 2], u32(at + 4)});
    }
    return commands;
}

class MidiHost : public gentest::GenericHost {
public:
    explicit MidiHost(REFCLSID clsid) : GenericHost(clsid) { Connect(); }

    void SetMessage(int input, const Message& m) {
        if (m_messages.size() <= static_cast<std::size_t>(input)) {
            m_messages.resize(input + 1, nullptr);
        }
        auto*& pin = m_messages[input];
        if (pin == nullptr) {
            pin = As<IDTMIDIMessage>(scheduler.SetInput(input, CLSID_DTMIDIMessage),
                                     IID_IDTMIDIMessage);
        }
        pin->SetMessage(
            {static_cast<char>(m[0]), static_cast<char>(m[1]), static_cast<char>(m[2])});
    }
    // Each message in turn on input 0, one activation each.
    void Feed(const std::vector<Message>& messages) {
        for (const Message& m : messages) {
            SetMessage(0, m);
            ASSERT_EQ(Execute(), S_OK);
        }
    }
    std::vector<Message> PublishedMessages(int output = 0) {
        std::vector<Message> out;
        for (const auto& p : scheduler.Published(output)) {
            out.push_back(MessageOf(p.serialized));
        }
        return out;
    }
    int OutputInt(int output = 0) {
        int value = 0;
        As<IDTScalar>(scheduler.Output(output), IID_IDTScalar)->GetIntValue(&value);
        return value;
    }

private:
    std::vector<IDTMIDIMessage*> m_messages;
};

}  // namespace miditest
