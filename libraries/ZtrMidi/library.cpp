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
