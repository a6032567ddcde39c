// TinySynth: an instrument without audio inputs and with two outputs. A note-on sets a level of
// velocity / 127 x "Volume" from its event's frame on (left positive, right negative); a note-off
// or a note-on with velocity 0 sets silence. The level is held across blocks.
#include <cstddef>

#include "test_plugin.h"

namespace {

constexpr int kMaxEvents = 64;

// The record carries as many event pointers as it counts, past the two it declares.
vst2::VstEvent* const* Slots(const vst2::VstEvents* events) {
    return reinterpret_cast<vst2::VstEvent* const*>(reinterpret_cast<const char*>(events) +
                                                    offsetof(vst2::VstEvents, events));
}

class TinySynth : public testplugin::Plugin {
public:
    explicit TinySynth(vst2::HostCallback host)
        : Plugin(host, 0, 2, 1, 0, vst2::effFlagsCanReplacing | vst2::effFlagsIsSynth) {
        m_params[0] = 1.0f;
    }

    intptr_t Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                      float opt) override {
        if (opcode != vst2::effProcessEvents) {
            return Plugin::Dispatch(opcode, index, value, ptr, opt);
        }
        const auto* events = static_cast<const vst2::VstEvents*>(ptr);
        m_count = 0;
        for (int32_t j = 0; j < events->numEvents && m_count < kMaxEvents; ++j) {
            const vst2::VstEvent* event = Slots(events)[j];
            if (event->type != vst2::kVstMidiType) {
                continue;
            }
            const auto* midi = reinterpret_cast<const vst2::VstMidiEvent*>(event);
            const int status = static_cast<unsigned char>(midi->midiData[0]) & 0xF0;
            const int velocity = midi->midiData[2];
            float level = -1.0f;
            if (status == 0x90) {
                level = velocity / 127.0f;
            } else if (status == 0x80) {
                level = 0.0f;
            }
            if (level >= 0.0f) {
                m_frames[m_count] = midi->deltaFrames;
                m_levels[m_count] = level;
                ++m_count;
            }
        }
        return 1;
    }

    void Process(float** /*inputs*/, float** outputs, int32_t frames) override {
        int next = 0;
        for (int32_t i = 0; i < frames; ++i) {
            while (next < m_count && m_frames[next] <= i) {
                m_level = m_levels[next++];
            }
            outputs[0][i] = m_level * m_params[0];
            outputs[1][i] = -m_level * m_params[0];
        }
        m_count = 0;
    }

protected:
    std::string ParamName(int32_t) override { return "Volume"; }

private:
    int m_count = 0;
    int32_t m_frames[kMaxEvents] = {};
    float m_levels[kMaxEvents] = {};
    float m_level = 0.0f;
};

}  // namespace

testplugin::Plugin* MakePlugin(vst2::HostCallback host) {
    return new TinySynth(host);
}
