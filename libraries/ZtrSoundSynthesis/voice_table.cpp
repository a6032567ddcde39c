#include "voice_table.h"

void CVoiceTable::Create(int n) {
    m_voices.assign(static_cast<std::size_t>(n), Voice{});
}

int CVoiceTable::PlaceMessage(const ZTR_MIDICOMMAND& command) {
    m_message.status = StatusOf(command);
    m_message.note = static_cast<float>(NoteOf(command));
    m_message.velocity = static_cast<float>(VelocityOf(command));
    m_message.time = static_cast<float>(command.TimeStamp);
    // Only voices that took their command before this one count as older: the bounds start just
    // above its time and fall to the oldest time seen, the lowest index winning a tie.
    const auto bound = static_cast<long long>(m_message.time + 1.0f);
    long long freeBound = bound;
    long long soundingBound = bound;
    int chosen = -1;
    int oldestFree = -1;
    int oldestSounding = -1;
    for (int i = 0; i < Size(); ++i) {
        const Voice& v = m_voices[static_cast<std::size_t>(i)];
        const bool sounding = Sounding(v);
        if (sounding && v.note == m_message.note) {
            chosen = i;
            break;
        }
        if (!sounding && (v.status == kNoteOff || v.velocity == 0.0f) && v.time < freeBound) {
            oldestFree = i;
            freeBound = static_cast<long long>(v.time);
        } else if (sounding && v.time < soundingBound) {
            oldestSounding = i;
            soundingBound = static_cast<long long>(v.time);
        }
    }
    if (chosen < 0) {
        if (m_message.status != kNoteOn || m_message.velocity <= 0.0f) {
            return -1;
        }
        chosen = oldestFree >= 0 ? oldestFree : (oldestSounding >= 0 ? oldestSounding : 0);
    }
    if (chosen >= Size()) {
        return -1;
    }
    m_voices[static_cast<std::size_t>(chosen)] = m_message;
    return chosen;
}
