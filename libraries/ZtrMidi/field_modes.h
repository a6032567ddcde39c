// The four "Use" / "Ignore" / "Exclusive" combos of the filter and duplicate blocks: one field of
// a message each (channel, type, byte 1, byte 2), and the rule that keeps "Exclusive" exclusive.
#pragma once

#include <array>

#include "midi_block.h"

enum FieldMode { kUse, kIgnore, kExclusive };

#define ZTR_MIDI_MODE_LABELS ZtrLabels<"Use", "Ignore", "Exclusive">

class CFieldModes {
public:
    int Get(int field) const { return m_modes[static_cast<std::size_t>(field)]; }

    // Stores `mode` for `field`; then an "Exclusive" field turns every other into "Ignore", a
    // "Use" field turns an "Exclusive" other into "Use". notify(field) for each field changed so.
    template <class Notify>
    void Set(int field, int mode, Notify&& notify) {
        m_modes[static_cast<std::size_t>(field)] = mode;
        for (int other = 0; other < kFields; ++other) {
            if (other == field) {
                continue;
            }
            int& theirs = m_modes[static_cast<std::size_t>(other)];
            const int before = theirs;
            if (mode == kExclusive) {
                theirs = kIgnore;
            } else if (mode == kUse && theirs == kExclusive) {
                theirs = kUse;
            }
            if (theirs != before) {
                notify(other);
            }
        }
    }

    // Set as a block's combo setter does it: under the block's parameter lock, and each other
    // field changed shown again to the host by its combo, parameter paramOf(field).
    template <class ParamOf>
    void SetShown(CZtrBlock& block, CZtrCriticalSection& paramLock, int field, int mode,
                  ParamOf&& paramOf) {
        ztr::sdk::CParamLockGuard guard(paramLock);
        Set(field, mode, [&](int other) {
            if (block.IsConnectedToManager()) {
                block.NotifyParamChange(paramOf(other));
            }
        });
    }

    // Whether the fields that are compared all equal: a against b, field by field.
    bool Match(const std::array<int, 4>& a, const std::array<int, 4>& b) const {
        for (std::size_t f = 0; f < m_modes.size(); ++f) {
            if (m_modes[f] != kIgnore && a[f] != b[f]) {
                return false;
            }
        }
        return true;
    }

    static constexpr int kFields = 4;

private:
    std::array<int, kFields> m_modes{kUse, kUse, kUse, kUse};
};

// The "Use" / "Ignore" / "Exclusive" combo of one field, kept by Block::Mode / SetMode.
template <class Block>
constexpr ZtrParamDecl<Block> FieldModeParam(int id, const char* name) {
    return ZtrParamDecl<Block>(id, name, ZTRP_COMBO_PARAM,
                               ZtrAccessors<&Block::Mode, &Block::SetMode>{}, kMidiDesignRun)
        .Options(ZTR_MIDI_MODE_LABELS);
}

// A message's four compared fields: channel, type nibble, byte 1, byte 2.
inline std::array<int, 4> FieldsOf(const MidiBytes& m) {
    return {m.Channel(), m.Nibble(), m.data1, m.data2};
}
