// An envelope block on the fake host with a MIDI buffer on its input: each frame the test puts
// the frame's commands into the buffer, runs the block and reads what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "generic_host.h"
#include "synthesis_clsids.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/sound.h"

namespace synthtest {

enum ParamID { kFrame, kType, kA0, kA1, kA2, kA3, kAttack, kDecay, kRelease, kVoices };

struct Command {
    int status;
    int note;
    int velocity;
    DWORD time = 0;
};

inline Command NoteOn(int note, int velocity = 127, DWORD time = 0) {
    return {0x90, note, velocity, time};
}
inline Command NoteOff(int note, DWORD time = 0) {
    return {0x80, note, 0, time};
}

// A parameter value to set before Init: integers for the frame, type, times and voices.
struct Setting {
    int id;
    double value;
};

class MidiFeed {
public:
    explicit MidiFeed(REFCLSID clsid, const std::vector<Setting>& settings = {}) : host(clsid) {
        host.Connect();
        m_midi =
            As<IDTMIDIBuffer>(host.scheduler.SetInput(0, CLSID_DTMIDIBuffer), IID_IDTMIDIBuffer);
        for (const Setting& s : settings) {
            const bool real = s.id >= kA0 && s.id <= kA3;
            EXPECT_EQ(
                real ? host.SetDouble(s.id, s.value) : host.SetInt(s.id, static_cast<int>(s.value)),
                S_OK);
        }
        EXPECT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Start(), S_OK);
    }
    ~MidiFeed() {
        host.Stop();
        host.Done();
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }

    // One frame with these commands in the buffer (the buffer holds nothing else).
    void Frame(const std::vector<Command>& commands = {}) {
        m_midi->Clear();
        for (const Command& c : commands) {
            m_midi->AddCommand(static_cast<char>(c.status), static_cast<char>(c.note),
                               static_cast<char>(c.velocity), c.time);
        }
        ASSERT_EQ(host.Execute(), S_OK);
    }
    double Scalar() {
        double value = 0.0;
        As<IDTScalar>(host.scheduler.Output(0), IID_IDTScalar)->GetDoubleValue(&value);
        return value;
    }
    double Row(int row) {
        double value = 0.0;
        As<IDTMatrix>(host.scheduler.Output(0), IID_IDTMatrix)->GetDoubleValue(row, 0, &value);
        return value;
    }

    gentest::GenericHost host;

private:
    template <class Interface>
    static Interface* As(IZontaraDatatype* object, REFIID iid) {
        void* typed = nullptr;
        EXPECT_EQ(object->QueryInterface(iid, &typed), S_OK);
        object->Release();
        return static_cast<Interface*>(typed);
    }

    IDTMIDIBuffer* m_midi = nullptr;
};

}  // namespace synthtest
