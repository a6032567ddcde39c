// The library's start-up and its component table, one record per component in component-index
// order. MessageGenerator and MessageGenerator_SyncIn share a class that picks its variant from
// the id it is created with.
#include "midi_clsids.h"
#include "platform/module.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "Midi";

namespace {

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInstallSdkGui();
    ZtrInitSDK(ZTR_THIS_MODULE());
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

}  // namespace

ZTR_PENDING_COMPONENT(MidiBufferFileReader, &CLSID_MidiBufferFileReader, "BufferFileReader",
                      "QARN_KELVORA", "2.3.2", "Input.Midi;Midi.Input");
ZTR_PENDING_COMPONENT(MidiBufferInput, &CLSID_MidiBufferInput, "BufferInput", "QARN_KELVORA",
                      "2.3.2", "Input.Midi;Midi.Input");
ZTR_PENDING_COMPONENT(MidiInput, &CLSID_MidiInput, "Input", "QARN_KELVORA", "2.3.2",
                      "Input.Midi;Midi.Input");
ZTR_PENDING_COMPONENT(MidiMessageInput, &CLSID_MidiMessageInput, "MessageInput", "QARN_KELVORA",
                      "2.3.2", "Input.Midi;Midi.Input");
ZTR_PENDING_COMPONENT(MidiMessageOutput, &CLSID_MidiMessageOutput, "MessageOutput", "QARN_KELVORA",
                      "2.3.2", "Midi.Output;Output.Midi");
ZTR_PENDING_COMPONENT(MidiOutput, &CLSID_MidiOutput, "Output", "QARN_KELVORA", "2.3.2",
                      "Midi.Output;Output.Midi");
ZTR_PENDING_COMPONENT(MidiSystemExclusive, &CLSID_MidiSystemExclusive, "SystemExclusive",
                      "QARN_KELVORA", "2.3.2", "Test.Midi.Output");

// In component-index order, which patches and the registry keep: never reorder or remove a line.
#define MIDI_COMPONENTS(X)        \
    X(MidiBufferDescription)      \
    X(MidiBufferFileReader)       \
    X(MidiBufferInput)            \
    X(MidiBufferToMessage)        \
    X(MidiInput)                  \
    X(MidiMessageCheckDuplicates) \
    X(MidiMessageField)           \
    X(MidiMessageFilter)          \
    X(MidiMessageGenerator)       \
    X(MidiMessageGeneratorSyncIn) \
    X(MidiMessageInput)           \
    X(MidiMessageOutput)          \
    X(MidiMessageToBuffer)        \
    X(MidiMessageToScalar)        \
    X(MidiNoteOn2NoteOff)         \
    X(MidiOutput)                 \
    X(MidiSystemExclusive)        \
    X(MidiScalarToMessage)

ZTR_COMPONENT_TABLE(MIDI_COMPONENTS)
