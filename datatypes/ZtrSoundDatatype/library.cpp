// The sound datatype library: its start-up, and its component, interface and common-task records
// in the order they are registered (which is also the order of its components in the plug-in
// exports). They are all here, in one file, because that order is the order of construction.
#include "dt_midi_buffer.h"
#include "dt_midi_message.h"
#include "dt_sound_buffer.h"
#include "platform/module.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/common_task_data.h"
#include "zontara/sdk/factory_data.h"
#include "zontara/sdk/registry_data.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "SoundDatatype";

namespace {

// Blocks of the MIDI and sound block libraries that the common tasks insert.
// The MIDI message output block: {5047C6FB-2167-44D9-BEC5-46814686CEDA}
constexpr CLSID CLSID_MidiMessageOutputBlock = {
    0x5047C6FB, 0x2167, 0x44D9, {0xBE, 0xC5, 0x46, 0x81, 0x46, 0x86, 0xCE, 0xDA}};
// The fixed-buffer wave output block: {4430BBA1-6798-46FB-8282-6102B20F295D}
constexpr CLSID CLSID_WaveOutputBlock = {
    0x4430BBA1, 0x6798, 0x46FB, {0x82, 0x82, 0x61, 0x02, 0xB2, 0x0F, 0x29, 0x5D}};
// The wave file writer block: {9835DFD3-20EB-4165-BCEB-218CA78B2B5B}
constexpr CLSID CLSID_WaveFileWriterBlock = {
    0x9835DFD3, 0x20EB, 0x4165, {0xBC, 0xEB, 0x21, 0x8C, 0xA7, 0x8B, 0x2B, 0x5B}};

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInitSDK(ZTR_THIS_MODULE());
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

constexpr const char kCompany[] = "Kelvora";
constexpr const char kVersion[] = "2.2";

CFactoryData midiBufferInfo(&CLSID_DTMIDIBuffer, CDTMIDIBuffer::CreateInstance, "MIDIBuffer",
                            kCompany, kVersion, "MIDI", true, true, 0);
CFactoryData midiMessageInfo(&CLSID_DTMIDIMessage, CDTMIDIMessage::CreateInstance, "MIDIMessage",
                             kCompany, kVersion, "MIDI", true, true, 0);
CFactoryData soundBufferInfo(&CLSID_DTSoundBuffer, CDTSoundBuffer::CreateInstance, "SoundBuffer",
                             kCompany, kVersion, "Sound", true, true, 0x0000FF);

CRegistryData midiBufferInterfaceInfo(&CLSID_DTMIDIBuffer, &IID_IDTMIDIBuffer, "IDTMIDIBuffer");
CRegistryData midiMessageInterfaceInfo(&CLSID_DTMIDIMessage, &IID_IDTMIDIMessage, "IDTMIDIMessage");
CRegistryData soundBufferInterfaceInfo(&CLSID_DTSoundBuffer, &IID_IDTSoundBuffer, "IDTSoundBuffer");

CCommonTaskData midiBufferPlayTask(&CLSID_DTMIDIBuffer, "Play",
                                   "Plays the midi stream through an output device.",
                                   "Midi.Output.BufferOutput");
CCommonTaskData midiMessagePlayTask(&CLSID_DTMIDIMessage, "Play",
                                    "Plays the midi stream through an output device.",
                                    &CLSID_MidiMessageOutputBlock);
CCommonTaskData soundBufferPlayTask(&CLSID_DTSoundBuffer, "Play",
                                    "Plays the sound stream through an audio device (sound card)",
                                    &CLSID_WaveOutputBlock);
CCommonTaskData soundBufferSaveTask(&CLSID_DTSoundBuffer, "Save",
                                    "Save the sound stream on file (<filename>.wav)",
                                    &CLSID_WaveFileWriterBlock);

}  // namespace
