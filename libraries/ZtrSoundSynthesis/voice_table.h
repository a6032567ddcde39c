// CVoiceTable: which voice of a polyphonic block plays which note. A note-on takes the voice
// already playing its note, else the oldest free voice, else steals the oldest sounding one; a
// note-off frees the voice playing its note.
#pragma once

#include <vector>

#include "zontara/datatypes/sound.h"

class CVoiceTable {
public:
    static constexpr int kNoteOn = 0x90;
    static constexpr int kNoteOff = 0x80;

    struct Voice {
        int status = kNoteOff;
        float note = 0.0f;
        float velocity = 0.0f;
        float time = 0.0f;  // the time stamp of the command the voice took last
        int spare = 0;
    };

    // n voices, all free.
    void Create(int n);
    // The voice the command goes to, which takes it; -1 when it names none (a note-off for a note
    // no voice plays, or another command).
    int PlaceMessage(const ZTR_MIDICOMMAND& command);
    const Voice& GetVoice(int i) const { return m_voices[static_cast<std::size_t>(i)]; }
    int Size() const { return static_cast<int>(m_voices.size()); }

private:
    static bool Sounding(const Voice& v) { return v.status == kNoteOn && v.velocity > 0.0f; }

    std::vector<Voice> m_voices;
    Voice m_message;
};

// The note and velocity bytes of a command, 0 to 127.
inline int NoteOf(const ZTR_MIDICOMMAND& command) {
    return static_cast<unsigned char>(command.Byte1) & 0x7F;
}
inline int VelocityOf(const ZTR_MIDICOMMAND& command) {
    return static_cast<unsigned char>(command.Byte2) & 0x7F;
}
inline int StatusOf(const ZTR_MIDICOMMAND& command) {
    return static_cast<unsigned char>(command.StatusByte) & 0xF0;
}
