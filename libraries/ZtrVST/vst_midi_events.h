// The events record the block hands an instrument each pass: one MIDI event per command of the
// pass's MIDI buffer, placed in the block by its time stamp. The storage is kept from pass to
// pass, so a pass allocates only when it brings more commands than any before.
#pragma once

#include <cstdint>
#include <vector>

#include "vst2_abi.h"
#include "zontara/datatypes/sound.h"

namespace ztr::vst {

// The frame of the block a command stamped `stamp` milliseconds falls on, counted from the first
// non-zero stamp of the pass (`firstStamp`; commands stamped 0 and earlier ones start the block),
// limited to the block's last frame.
int32_t DeltaFrames(DWORD stamp, DWORD firstStamp, int samplingRate, int blockSize);

class MidiEvents {
public:
    // Fills the record from the commands.
    void Build(const std::vector<ZTR_MIDICOMMAND>& commands, int samplingRate, int blockSize);
    vst2::VstEvents* Record() { return reinterpret_cast<vst2::VstEvents*>(m_record.data()); }
    void Clear();

private:
    std::vector<vst2::VstMidiEvent> m_events;
    // The VstEvents header followed by one pointer per event, in pointer-sized words.
    std::vector<intptr_t> m_record;
};

}  // namespace ztr::vst
