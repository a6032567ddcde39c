// What the blocks of the MIDI library share: their metadata, the message-type table of the device
// blocks, the field names of a message and the reading and writing of messages on pins.
#pragma once

#include "midi_clsids.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/datatypes/pins.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/sdk_startup.h"

inline constexpr UINT kMidiAboutDialog = 22000;
inline constexpr DWORD kMidiDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
inline constexpr DWORD kMidiBounded = kMidiDesignRun | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG;

// A declaration's metadata with the library's common settings: the vendor, the version, passive,
// the about dialog.
constexpr ZtrBlockMeta MidiMeta(ZtrBlockMeta meta) {
    meta.company = "QARN_KELVORA";
    meta.version = "2.3.2";
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kMidiAboutDialog;
    return meta;
}

// The "MsgType" combo of the Input and Output blocks: item k has status nibble kStatusOfType[k]
// and names its first data byte kFirstByteLabel[k].
#define ZTR_MIDI_TYPE_LABELS                                                                \
    ZtrLabels<"Control Change", "Note On", "Note Off", "Program Change", "Key After Touch", \
              "Chan After Touch", "Pitch Bend">
inline constexpr int kMidiTypeCount = 7;
inline constexpr BYTE kStatusOfType[kMidiTypeCount] = {0xB0, 0x90, 0x80, 0xC0, 0xA0, 0xD0, 0xE0};
inline constexpr const char* kFirstByteLabel[kMidiTypeCount] = {
    "Control", "Note", "Note", "Program", "Key", "Chan", "Pitch"};

// The eight message types by their high nibble 8..15, as the operation blocks list them.
#define ZTR_MIDI_NIBBLE_LABELS                                                              \
    ZtrLabels<"Note Off", "Note On", "Key After Touch", "Control Change", "Program Change", \
              "Chan After Touch", "Pitch Bend", "Real Time Message">
inline constexpr int kRealTimeNibble = 15;

// A message's bytes as unsigned numbers.
struct MidiBytes {
    BYTE status = 0;
    BYTE data1 = 0;
    BYTE data2 = 0;

    static MidiBytes Of(const ZTR_MIDIMESSAGE& message) {
        return {static_cast<BYTE>(message.StatusByte), static_cast<BYTE>(message.Byte1),
                static_cast<BYTE>(message.Byte2)};
    }
    ZTR_MIDIMESSAGE Message() const {
        return {static_cast<char>(status), static_cast<char>(data1), static_cast<char>(data2)};
    }
    int Channel() const { return status & 0x0F; }
    int Nibble() const { return status >> 4; }
    bool operator==(const MidiBytes&) const = default;
};

// The message on input 0; false when the input cannot be locked.
inline bool ReadMessage(CZtrBlock* block, MidiBytes* bytes) {
    CZtrInputLock lock(block);
    auto* input = lock.Lock<IDTMIDIMessage>(0);
    if (input == nullptr) {
        return false;
    }
    ZTR_MIDIMESSAGE message{};
    input->GetMessage(&message);
    *bytes = MidiBytes::Of(message);
    return true;
}

// Publishes `bytes` on output `ID`; false when the output cannot be locked.
inline bool WriteMessage(CZtrBlock* block, const MidiBytes& bytes, int ID = 0) {
    CZtrOutputLock lock(block);
    auto* output = lock.Lock<IDTMIDIMessage>(ID);
    if (output == nullptr) {
        return false;
    }
    output->SetMessage(bytes.Message());
    return true;
}

// Publishes an integer on scalar output 0; false when the output cannot be locked.
inline bool WriteInteger(CZtrBlock* block, int value, bool markValid = true) {
    CZtrOutputLock lock(block);
    auto* output = lock.Lock<IDTScalar>(0);
    if (output == nullptr) {
        return false;
    }
    if (markValid) {
        output->SetValidFlag(TRUE);
    }
    output->SetIntValue(value);
    return true;
}

// Output 0 as an integer scalar; false (with the thread's error code) when the host refuses.
inline bool InitIntegerOutput(CZtrBlock* block) {
    ZTR_SCALAR_INIT_DATA init{};
    init.bIsFloat = 0;
    block->SetOutputInitData(0, &init);
    return SUCCEEDED(ZtrGetErrorCode());
}
