// MIDI_Adsr and MIDI_PolyAdsr: envelopes driven by the notes of a MIDI buffer, stepped once per
// frame. MIDI_Adsr follows the latest note with one envelope; MIDI_PolyAdsr gives each note a
// voice of its own, stealing the oldest sounding one when all are busy.
#include <algorithm>
#include <vector>

#include "adsr_block.h"
#include "synthesis_clsids.h"

namespace {

// ---- MIDI_Adsr ---------------------------------------------------------------------------------

class CMIDI_Adsr : public CAdsrBlock<CMIDI_Adsr> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CMIDI_Adsr>(
            SynthesisMeta({.clsid = &CLSID_SynthesisMIDIAdsr,
                           .name = "MIDI_Adsr",
                           .icons = ZtrIcons<22014, 22003>,
                           .description = "Adsr from MIDI message",
                           .execution = ZtrExecution::ActivePolling}),
            ZtrInputs<1>{{MidiInput()}}, ZtrOutputs<1>{{ScalarOutput("Ampl. env.")}},
            ZtrParams<CMIDI_Adsr, 9>{{Param(0), Param(1), Param(2), Param(3), Param(4), Param(5),
                                      Param(6), Param(7), Param(8)}});
    }

    using CAdsrBlock::CAdsrBlock;

    STDMETHOD(Init)() override {
        const Settings s = Snapshot();
        SetPollingTime(static_cast<DWORD>(s.frame));
        ZTR_SCALAR_INIT_DATA output{1};
        SetOutputInitData(0, &output);
        m_velocity = 0.0;
        m_note = -1;
        m_envelope = CAdsr{};
        m_envelope.SetFrame(s.frame);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        const Settings s = Snapshot();
        ReadCommands([&](const ZTR_MIDICOMMAND& c) {
            if (IsNoteOn(c)) {
                StartNote(m_envelope, s, c);
                m_note = NoteOf(c);
            } else if (IsNoteOff(c) && NoteOf(c) == m_note) {
                ReleaseNote(m_envelope, s, m_note);
                m_note = -1;
            }
        });
        CZtrOutputLock outputs(this);
        auto* output = outputs.Lock<IDTScalar>(0);
        if (output == nullptr) {
            return E_FAIL;
        }
        output->SetDoubleValue(m_envelope.Step());
        output->SetValidFlag(TRUE);
        return S_OK;
    }

private:
    CAdsr m_envelope;
    int m_note = -1;  // the note sounding, -1 for none
};

// ---- MIDI_PolyAdsr -----------------------------------------------------------------------------

// Voices one block keeps: the matrix and the envelopes come from this count.
constexpr int kMostVoices = 4096;

class CMIDI_PolyAdsr : public CAdsrBlock<CMIDI_PolyAdsr> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CMIDI_PolyAdsr>(
            SynthesisMeta({.clsid = &CLSID_SynthesisMIDIPolyAdsr,
                           .name = "MIDI_PolyAdsr",
                           .icons = ZtrIcons<22015, 22004>,
                           .description = "Adsr from MIDI message",
                           .execution = ZtrExecution::ActivePolling}),
            ZtrInputs<1>{{MidiInput()}}, ZtrOutputs<1>{{MatrixOutput("Amps. env.")}},
            ZtrParams<CMIDI_PolyAdsr, 10>{
                {Param(0), Param(1), Param(2), Param(3), Param(4), Param(5), Param(6), Param(7),
                 Param(8),
                 ZtrParamDecl<CMIDI_PolyAdsr>(kVoices, "N. of voices", ZTRP_INTEGER_PARAM,
                                              &CMIDI_PolyAdsr::m_numVoices, ZTRP_DESIGNTIME_FLAG)
                     .Min(1)
                     .CountUpTo(kMostVoices)}});
    }

    using CAdsrBlock::CAdsrBlock;

    STDMETHOD(Init)() override {
        const Settings s = Snapshot();
        int voices = 1;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            voices = std::max(1, m_numVoices);
        }
        SetPollingTime(static_cast<DWORD>(s.frame));
        ZTR_MATRIX_INIT_DATA output{1, voices, 1};
        SetOutputInitData(0, &output);
        m_velocity = 0.0;
        m_envelopes.assign(static_cast<std::size_t>(voices), CAdsr{});
        for (CAdsr& envelope : m_envelopes) {
            envelope.SetFrame(s.frame);
        }
        m_voices.Create(voices);
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_envelopes.clear();
        m_voices.Create(0);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        const Settings s = Snapshot();
        ReadCommands([&](const ZTR_MIDICOMMAND& c) {
            if (!IsNoteOn(c) && !IsNoteOff(c)) {
                return;
            }
            const int voice = m_voices.PlaceMessage(c);
            if (voice < 0) {
                return;
            }
            CAdsr& envelope = m_envelopes[static_cast<std::size_t>(voice)];
            if (IsNoteOn(c)) {
                StartNote(envelope, s, c);
            } else {
                ReleaseNote(envelope, s, NoteOf(c));
            }
        });
        CZtrOutputLock outputs(this);
        auto* output = outputs.Lock<IDTMatrix>(0);
        if (output == nullptr) {
            return E_FAIL;
        }
        const auto count = static_cast<double>(m_envelopes.size());
        for (std::size_t j = 0; j < m_envelopes.size(); ++j) {
            output->SetDoubleValue(static_cast<int>(j), 0, m_envelopes[j].Step() / count);
        }
        output->SetValidFlag(TRUE);
        return S_OK;
    }

private:
    int m_numVoices = 1;
    std::vector<CAdsr> m_envelopes;
    CVoiceTable m_voices;
};

}  // namespace

ZTR_DECLARED_COMPONENT(SynthesisMIDIAdsr, CMIDI_Adsr);
ZTR_DECLARED_COMPONENT(SynthesisMIDIPolyAdsr, CMIDI_PolyAdsr);
