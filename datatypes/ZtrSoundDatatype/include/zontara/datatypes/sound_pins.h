// The sound buffer, MIDI buffer and MIDI message pins as block declarations name them, and the
// format and samples blocks read from them. Header-only (zontara/datatypes/pins.h says why).
#pragma once

#include "zontara/datatypes/pins.h"
#include "zontara/datatypes/sound.h"

constexpr ZtrInputDecl SoundInput(const char* name, DWORD flags = kRequiredInput) {
    return {name, CLSID_DTSoundBuffer, IID_IDTSoundBuffer, flags};
}
constexpr ZtrOutputDecl SoundOutput(const char* name) {
    return {name, CLSID_DTSoundBuffer, IID_IDTSoundBuffer};
}
// The block's own copy of input 0, rewritten where it stands.
constexpr ZtrOutputDecl SoundInPlaceOutput(const char* name) {
    return InPlaceOutput(name, IID_IDTSoundBuffer);
}

constexpr ZtrInputDecl MidiBufferInput(const char* name, DWORD flags = kRequiredInput) {
    return {name, CLSID_DTMIDIBuffer, IID_IDTMIDIBuffer, flags};
}
constexpr ZtrOutputDecl MidiBufferOutput(const char* name) {
    return {name, CLSID_DTMIDIBuffer, IID_IDTMIDIBuffer};
}
constexpr ZtrInputDecl MidiMessageInput(const char* name, DWORD flags = kRequiredInput) {
    return {name, CLSID_DTMIDIMessage, IID_IDTMIDIMessage, flags};
}
constexpr ZtrOutputDecl MidiMessageOutput(const char* name) {
    return {name, CLSID_DTMIDIMessage, IID_IDTMIDIMessage};
}

// The format of the buffers on an input, from the producer's init data; false, and *format
// unchanged, without it (the thread's error code says why).
template <class Pins>
bool ReadSoundFormat(Pins* block, int input, ZTR_SOUNDBUFFER_INIT_DATA* format) {
    return ReadInputInitData(block, input, format);
}

// Channel `channel` of a buffer, or NULL when the buffer has no such channel.
inline float* Samples(IDTSoundBuffer* buffer, DWORD channel) {
    float* samples = nullptr;
    return SUCCEEDED(buffer->GetBuffer(channel, &samples)) ? samples : nullptr;
}
