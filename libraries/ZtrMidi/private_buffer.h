// A MIDI buffer a block makes and owns itself (collecting between activations, or a file's
// buffers): created and initialised at once, finished and released when it goes.
#pragma once

#include <memory>

#include "zontara/datatypes/sound.h"
#include "zontara/sdk/private_datatype.h"

struct MidiBufferRelease {
    void operator()(IDTMIDIBuffer* buffer) const {
        buffer->Done();
        ZtrReleaseDatatype(buffer);
    }
};
using MidiBufferPtr = std::unique_ptr<IDTMIDIBuffer, MidiBufferRelease>;

// A new, initialised MIDI buffer; NULL when it cannot be made (the object, if any, is released).
inline MidiBufferPtr MakeMidiBuffer() {
    auto* buffer =
        static_cast<IDTMIDIBuffer*>(ZtrCreateDatatype(&CLSID_DTMIDIBuffer, &IID_IDTMIDIBuffer));
    if (buffer == nullptr) {
        return nullptr;
    }
    if (FAILED(buffer->Init(nullptr))) {
        buffer->Done();
        ZtrReleaseDatatype(buffer);
        return nullptr;
    }
    return MidiBufferPtr(buffer);
}

inline DWORD CommandCount(IDTMIDIBuffer* buffer) {
    DWORD count = 0;
    buffer->GetNumCommands(&count);
    return count;
}
