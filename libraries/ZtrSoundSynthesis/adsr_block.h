// What the two MIDI envelope blocks share: their parameters, what "ADSR type" changes on the
// block's face, and how a note-on and a note-off become envelope calls. The blocks differ in the
// number of envelopes and in their output.
#pragma once

#include <algorithm>

#include "adsr.h"
#include "note_frequencies.h"
#include "synthesis_block.h"
#include "voice_table.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/pin_locks.h"

template <class Block>
class CAdsrBlock : public CZtrDeclaredBlock<Block> {
public:
    enum ParamID { kFrame, kType, kA0, kA1, kA2, kA3, kAttack, kDecay, kRelease, kVoices };
    enum Type { kAmplitude, kFrequency };

    // Parameter `id` (0 to 8) of both blocks.
    static constexpr ZtrParamDecl<Block> Param(int id) {
        using Decl = ZtrParamDecl<Block>;
        constexpr DWORD kLevelFlags = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
        constexpr DWORD kTimeFlags = ZTRP_EXPORTED_FLAG | kLevelFlags;
        constexpr const char* kLevelNames[] = {"a0", "a1", "a2", "a3"};
        switch (id) {
            case kFrame:
                return Decl(kFrame, "Frame rate (msec)", ZTRP_INTEGER_PARAM, &CAdsrBlock::m_frame,
                            ZTRP_DESIGNTIME_FLAG)
                    .Min(5)
                    .Max(1000);
            case kType:
                return Decl(kType, "ADSR type", ZTRP_COMBO_PARAM, &CAdsrBlock::m_type,
                            ZTRP_DESIGNTIME_FLAG)
                    .Options(ZtrLabels<"Ampl.", "Freq.">);
            case kA0:
            case kA1:
            case kA2:
            case kA3:
                return Decl(id, kLevelNames[id - kA0], ZTRP_DOUBLE_PARAM, LevelMember(id - kA0),
                            id == kA2 ? ZTRP_EXPORTED_FLAG | kLevelFlags : kLevelFlags)
                    .Unit("[0-1]")
                    .Min(0.0)
                    .Max(1.0);
            case kAttack:
                return Decl(kAttack, "Ta", ZTRP_INTEGER_PARAM, &CAdsrBlock::m_attack, kTimeFlags)
                    .Unit("msec")
                    .Min(0);
            case kDecay:
                return Decl(kDecay, "Td", ZTRP_INTEGER_PARAM, &CAdsrBlock::m_decay, kTimeFlags)
                    .Unit("msec")
                    .Min(0);
            default:
                return Decl(kRelease, "Tr", ZTRP_INTEGER_PARAM, &CAdsrBlock::m_release, kTimeFlags)
                    .Unit("msec")
                    .Min(0);
        }
    }

    using CZtrDeclaredBlock<Block>::CZtrDeclaredBlock;

    // Every accepted value shows the envelope type on the block's icon; the type also names the
    // output and sets the levels' range: fractions of the velocity, or multiples of the note's
    // frequency. The host learns each level's new range, or a patch that loads a level above 1
    // after "Freq." would have it cut to the old one.
    HRESULT OnParamChanged(int ID) {
        const bool frequency = Snapshot().type == kFrequency;
        if (ID == kType) {
            this->SetOutputLabel(0, frequency ? "Freq. env." : "Ampl. env.");
            for (int level = kA0; level <= kA3; ++level) {
                this->SetDoubleMin(level, frequency ? 0.5 : 0.0);
                this->SetDoubleMax(level, frequency ? 2.0 : 1.0);
            }
        }
        if (this->IsConnectedToManager()) {
            this->NotifyParamChange(kType);
            if (ID == kType) {
                for (int level = kA0; level <= kA3; ++level) {
                    this->NotifyParamChange(level);
                }
            }
            this->SetIcon(frequency ? 1 : 0);
        }
        return S_OK;
    }

protected:
    struct Settings {
        int frame;
        int type;
        double levels[4];  // a0 to a3
        int attack;
        int decay;
        int release;
    };

    Settings Snapshot() {
        ztr::sdk::CParamLockGuard guard(this->ParamLock());
        return {m_frame, m_type, {m_a0, m_a1, m_a2, m_a3}, m_attack, m_decay, m_release};
    }

    static bool IsNoteOn(const ZTR_MIDICOMMAND& c) {
        return StatusOf(c) == CVoiceTable::kNoteOn && VelocityOf(c) > 0;
    }
    static bool IsNoteOff(const ZTR_MIDICOMMAND& c) {
        return StatusOf(c) == CVoiceTable::kNoteOff ||
               (StatusOf(c) == CVoiceTable::kNoteOn && VelocityOf(c) == 0);
    }

    // Starts the note of a note-on on `envelope`; the velocity becomes the block's latest.
    void StartNote(CAdsr& envelope, const Settings& s, const ZTR_MIDICOMMAND& c) {
        m_velocity = VelocityOf(c) / 127.0;
        const double scale = s.type == kFrequency ? NoteFrequency(NoteOf(c)) : m_velocity;
        envelope.NoteOn(scale * s.levels[0], s.attack, scale * s.levels[1], s.decay,
                        scale * s.levels[2]);
    }

    // Releases `envelope`, which plays `note`, toward a3 of the note's scale.
    void ReleaseNote(CAdsr& envelope, const Settings& s, int note) {
        const double scale = s.type == kFrequency ? NoteFrequency(note) : m_velocity;
        envelope.NoteOff(s.release, scale * s.levels[3]);
    }

    // Runs fn(command) on every command of the MIDI buffer on input 0, in order.
    template <class Fn>
    void ReadCommands(Fn fn) {
        CZtrInputLock inputs(this);
        auto* midi = inputs.Lock<IDTMIDIBuffer>(0);
        DWORD count = 0;
        if (midi == nullptr || FAILED(midi->GetNumCommands(&count))) {
            return;
        }
        for (DWORD i = 0; i < count; ++i) {
            ZTR_MIDICOMMAND command{};
            if (SUCCEEDED(midi->GetCommand(i, &command))) {
                fn(command);
            }
        }
    }

    static constexpr ZtrInputDecl MidiInput() {
        return MidiBufferInput("In_MIDIBUFFER", ZTRIF_REQUIRED_INITIALIZATION);
    }

    int m_frame = 25;
    int m_type = kAmplitude;
    double m_a0 = 0.0;
    double m_a1 = 1.0;
    double m_a2 = 0.8;
    double m_a3 = 0.0;
    int m_attack = 0;
    int m_decay = 0;
    int m_release = 0;
    double m_velocity = 0.0;

private:
    static constexpr double CAdsrBlock::*LevelMember(int k) {
        switch (k) {
            case 0:
                return &CAdsrBlock::m_a0;
            case 1:
                return &CAdsrBlock::m_a1;
            case 2:
                return &CAdsrBlock::m_a2;
            default:
                return &CAdsrBlock::m_a3;
        }
    }
};
