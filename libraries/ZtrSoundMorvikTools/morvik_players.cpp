// MorvikPlay and MorvikPlayContr: an analysis file resynthesised by the harmonic engine, one hop
// per polling period. MorvikPlay loops through the file as stored; MorvikPlayContr plays it once
// per "Start" command, with pitch shift and time stretch, and is silent in between.
#include <cmath>

#include "morvik_block.h"
#include "morvik_clsids.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/pin_locks.h"

namespace {

enum PlayerParam { kRate, kFile, kPitch, kStretch, kStart };

// The players' work; Controlled selects the controlled playback.
template <class Block, bool Controlled>
class CMorvikPlayer : public CZtrDeclaredBlock<Block, SPLBlock> {
    using Base = CZtrDeclaredBlock<Block, SPLBlock>;

public:
    using Base::Base;

    STDMETHOD(Init)() override {
        CSPLErrorGuard guard(this);
        m_engine = std::make_unique<CMorvikEngine>();
        m_engine->Reset();
        if (m_rate <= 0 || m_engine->OpenInputFile(m_file, m_rate) != 0) {
            this->PrintSevereError("Error while opening input mvk2 file");
            m_engine.reset();
            return E_FAIL;
        }
        if constexpr (Controlled) {
            m_engine->SetPositionToEnd();
        }
        this->PrintMessage("Hopms=%f\n", static_cast<double>(m_engine->GetHopMs()));
        this->PrintMessage("FFTSize=%i\n", m_engine->GetFftSize());
        ZTR_SOUNDBUFFER_INIT_DATA out{1, static_cast<DWORD>(m_engine->GetHopSamples()),
                                      static_cast<DWORD>(m_rate)};
        this->SetOutputInitData(0, &out);
        this->SetPollingTime(static_cast<DWORD>(m_engine->GetHopMs()));
        return S_OK;
    }

    STDMETHOD(Start)() override {
        CSPLErrorGuard guard(this);
        if constexpr (Controlled) {
            if (m_engine != nullptr) {
                m_engine->SetPositionToEnd();
            }
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CSPLErrorGuard guard(this);
        if (m_engine == nullptr) {
            return E_FAIL;
        }
        double pitch = 1.0;
        double stretch = 1.0;
        {
            ztr::sdk::CParamLockGuard lock(this->ParamLock());
            pitch = m_pitch;
            stretch = m_stretch;
        }
        CZtrOutputLock out(this);
        IDTSoundBuffer* output = out.Lock<IDTSoundBuffer>(0);
        float* samples = output != nullptr ? Samples(output, 0) : nullptr;
        if (samples == nullptr) {
            return E_FAIL;
        }
        if constexpr (Controlled) {
            m_engine->SynthesizeFrameModified(samples, stretch, pitch);
        } else {
            m_engine->SynthesizeFrame(samples);
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_engine.reset();
        return S_OK;
    }

    // "Start": the file from its first frame, once. Set on the scheduler thread between two
    // activations while the patch runs.
    HRESULT OnParamChanged(int ID) {
        if (ID == kStart && m_engine != nullptr) {
            m_engine->ResetPosition();
        }
        return S_OK;
    }

protected:
    int m_rate = 22050;
    std::string m_file = kMvk2DefaultName;
    double m_pitch = 1.0;
    double m_stretch = 1.0;

private:
    std::unique_ptr<CMorvikEngine> m_engine;
};

class CMorvikPlay : public CMorvikPlayer<CMorvikPlay, false> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CMorvikPlay>;
        return ZtrDeclare<CMorvikPlay>(
            MorvikMeta({.clsid = &CLSID_MorvikPlay,
                        .name = "MorvikPlay",
                        .company = "BVC",
                        .version = "1.0",
                        .libraries = "Sound.MorvikTools",
                        .icons = ZtrIcons<28059>,
                        .description = "Mvk file player"},
                       ZtrExecution::ActivePolling),
            ZtrInputs<0>{}, ZtrOutputs<1>{{SoundOutput("Audio_Out")}},
            ZtrParams<CMorvikPlay, 2>{
                {P(kRate, "Fs", ZTRP_INTEGER_PARAM, &CMorvikPlay::m_rate, ZTRP_DESIGNTIME_FLAG),
                 MvkFileParam<CMorvikPlay>(kFile, &CMorvikPlay::m_file)}});
    }
    using CMorvikPlayer::CMorvikPlayer;
};

class CMorvikPlayContr : public CMorvikPlayer<CMorvikPlayContr, true> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CMorvikPlayContr>;
        constexpr DWORD kLive = ZTRP_EXPORTED_FLAG | ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
        return ZtrDeclare<CMorvikPlayContr>(
            MorvikMeta({.clsid = &CLSID_MorvikPlayContr,
                        .name = "MorvikPlayContr",
                        .company = "BVC",
                        .version = "1.0",
                        .libraries = "Sound.MorvikTools",
                        .icons = ZtrIcons<28059>,
                        .description = "Mvk file player with controls"},
                       ZtrExecution::ActivePolling),
            ZtrInputs<0>{}, ZtrOutputs<1>{{SoundOutput("Audio_Out")}},
            ZtrParams<CMorvikPlayContr, 5>{
                {P(kRate, "Fs", ZTRP_INTEGER_PARAM, &CMorvikPlayContr::m_rate,
                   ZTRP_DESIGNTIME_FLAG),
                 MvkFileParam<CMorvikPlayContr>(kFile, &CMorvikPlayContr::m_file),
                 P(kPitch, "Pitch shift", ZTRP_DOUBLE_PARAM, &CMorvikPlayContr::m_pitch, kLive)
                     .Unit("Pitch fact.")
                     .Min(0.3)
                     .Max(4.0),
                 P(kStretch, "Time stretch", ZTRP_DOUBLE_PARAM, &CMorvikPlayContr::m_stretch, kLive)
                     .Unit("Stretch fact.")
                     .Min(0.1)
                     .Max(4.0),
                 P(kStart, "Start", ZTRP_EXPORTED_FLAG | ZTRP_RUNTIME_FLAG)}});
    }
    using CMorvikPlayer::CMorvikPlayer;
};

}  // namespace

ZTR_DECLARED_COMPONENT(MorvikPlay, CMorvikPlay);
ZTR_DECLARED_COMPONENT(MorvikPlayContr, CMorvikPlayContr);
