#include "vst_midi_events.h"

#include <algorithm>
#include <cstddef>

namespace ztr::vst {

int32_t DeltaFrames(DWORD stamp, DWORD firstStamp, int samplingRate, int blockSize) {
    if (stamp == 0 || stamp <= firstStamp || blockSize <= 0) {
        return 0;
    }
    const long long frames = static_cast<long long>(stamp - firstStamp) * samplingRate / 1000;
    return static_cast<int32_t>(std::min<long long>(frames, blockSize - 1));
}

void MidiEvents::Build(const std::vector<ZTR_MIDICOMMAND>& commands, int samplingRate,
                       int blockSize) {
    DWORD firstStamp = 0;
    for (const ZTR_MIDICOMMAND& command : commands) {
        if (command.TimeStamp != 0) {
            firstStamp = command.TimeStamp;
            break;
        }
    }
    m_events.assign(commands.size(), vst2::VstMidiEvent{});
    for (std::size_t j = 0; j < commands.size(); ++j) {
        vst2::VstMidiEvent& event = m_events[j];
        event.type = vst2::kVstMidiType;
        event.byteSize = sizeof(vst2::VstMidiEvent);
        event.deltaFrames = DeltaFrames(commands[j].TimeStamp, firstStamp, samplingRate, blockSize);
        event.midiData[0] = commands[j].StatusByte;
        event.midiData[1] = commands[j].Byte1;
        event.midiData[2] = commands[j].Byte2;
    }
    // A record declares room for two events at least, whatever it carries.
    constexpr std::size_t kHeaderWords = offsetof(vst2::VstEvents, events) / sizeof(intptr_t);
    m_record.assign(kHeaderWords + std::max<std::size_t>(commands.size(), 2), 0);
    Record()->numEvents = static_cast<int32_t>(commands.size());
    for (std::size_t j = 0; j < commands.size(); ++j) {
        m_record[kHeaderWords + j] = reinterpret_cast<intptr_t>(&m_events[j]);
    }
}

void MidiEvents::Clear() {
    m_events.clear();
    m_record.clear();
}

}  // namespace ztr::vst
