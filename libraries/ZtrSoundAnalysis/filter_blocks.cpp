// IIR_SOCell: a two-pole resonator at a centre frequency with a bandwidth, per channel, its memory
// running on from buffer to buffer. Convolution: two sound streams of one format, of which the
// first passes on unchanged (a block the library keeps unregistered).
#include <cmath>
#include <numbers>
#include <vector>

#include "sound_analysis_block.h"
#include "sound_analysis_clsids.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

class CIIR_SOCell : public CZtrDeclaredBlock<CIIR_SOCell, SPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CIIR_SOCell>(
            AnalysisMeta({.clsid = &CLSID_SoundAnalysisIIRSOCell,
                          .name = "IIR_SOCell",
                          .company = "BVC",
                          .version = "1.1",
                          .libraries = "Sound.Analysis;Sound.Synthesis",
                          .icons = ZtrIcons<22015>,
                          .description = "Second order IIR resonant filter"}),
            ZtrInputs<1>{{SoundInput("AudioIn")}}, ZtrOutputs<1>{{SoundOutput("AudioOut")}},
            ZtrParams<CIIR_SOCell, 2>{
                {ZtrParamDecl<CIIR_SOCell>(0, "fc", ZTRP_DOUBLE_PARAM, &CIIR_SOCell::m_centre,
                                           kDesignRun),
                 ZtrParamDecl<CIIR_SOCell>(1, "Bc", ZTRP_DOUBLE_PARAM, &CIIR_SOCell::m_bandwidth,
                                           kDesignRun)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        CSPLErrorGuard guard(this);
        if (!ReadSoundFormat(this, 0, &m_format)) {
            return E_FAIL;
        }
        SetOutputInitData(0, &m_format);
        if (FAILED(ZtrGetErrorCode())) {
            PrintSevereError("Failed to initialize input/output data.\n");
            return E_FAIL;
        }
        m_states.assign(m_format.dwNumChannels, State{});
        return S_OK;
    }

    // y = b0 x - a1 y1 - a2 y2, with the poles at radius exp(-2 pi Bc / fs) and angle
    // 2 pi fc / fs, and b0 scaling the gain at the centre to about 1.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        CSPLErrorGuard guard(this);
        double centre = 0.0;
        double bandwidth = 0.0;
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            centre = m_centre;
            bandwidth = m_bandwidth;
        }
        const CZtrPinLocks<IDTSoundBuffer, IDTSoundBuffer> pins(this);
        if (!pins.Held()) {
            return E_FAIL;
        }
        const double rate = m_format.dwSamplingFrequency;
        const double theta = 2 * std::numbers::pi * centre / rate;
        const double radius = std::exp(-2 * std::numbers::pi * bandwidth / rate);
        const auto b0 = static_cast<float>(
            (1 - radius) * std::sqrt(1 - 2 * radius * std::cos(2 * theta) + radius * radius));
        const auto a1 = static_cast<float>(-2 * radius * std::cos(theta));
        const auto a2 = static_cast<float>(radius * radius);
        for (DWORD c = 0; c < m_format.dwNumChannels; ++c) {
            const float* in = Samples(pins.Input(), c);
            float* out = Samples(pins.Out(), c);
            if (in == nullptr || out == nullptr) {
                continue;
            }
            State& state = m_states[c];
            for (DWORD i = 0; i < m_format.dwMaxNumSamples; ++i) {
                const float y = b0 * in[i] - a1 * state.y1 - a2 * state.y2;
                state.y2 = state.y1;
                state.y1 = y;
                out[i] = y;
            }
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_states.clear();
        return S_OK;
    }

private:
    struct State {
        float y1 = 0.0f;  // the last output
        float y2 = 0.0f;  // the one before
    };

    double m_centre = 440.0;
    double m_bandwidth = 100.0;
    ZTR_SOUNDBUFFER_INIT_DATA m_format{};
    std::vector<State> m_states;
};

class CConvolution : public CZtrDeclaredBlock<CConvolution, SPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CConvolution>(
            AnalysisMeta(
                {.clsid = &CLSID_SoundAnalysisConvolution,
                 .name = "Convolution",
                 .company = "Kelvora",
                 .version = "2.2",
                 .libraries = "Sound.Operations",
                 .registered = false,
                 .description = "Performs the convolution of the two input audio signals."},
                kLaboratoryAboutDialog),
            ZtrInputs<2>{{SoundInput("First source"),
                          SoundInput("Second source", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{SoundInPlaceOutput("Result")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        CSPLErrorGuard guard(this);
        return ReadSoundFormat(this, 0, &m_first) ? S_OK : ZtrGetErrorCode();
    }

    STDMETHOD(Check)() override {
        CSPLErrorGuard guard(this);
        ZTR_SOUNDBUFFER_INIT_DATA second{};
        if (!ReadSoundFormat(this, 1, &second)) {
            return ZtrGetErrorCode();
        }
        const char* mismatch = nullptr;
        if (second.dwNumChannels != m_first.dwNumChannels) {
            mismatch = "The two sources must have the same number of channels!\n";
        } else if (second.dwSamplingFrequency != m_first.dwSamplingFrequency) {
            mismatch = "The two sources must have the same sampling frequency!\n";
        } else if (second.dwMaxNumSamples != m_first.dwMaxNumSamples) {
            mismatch = "The two sources must have the same buffer size!\n";
        }
        if (mismatch != nullptr) {
            PrintSevereError("%s", mismatch);
            return E_FAIL;
        }
        return S_OK;
    }

    // The first source is the result, as it stands.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrInputLock first(this);
        CZtrInputLock second(this);
        CZtrOutputLock result(this);
        if (first.Lock(0) == nullptr || second.Lock(1) == nullptr || result.Lock(0) == nullptr) {
            return ZtrGetErrorCode();
        }
        return S_OK;
    }

private:
    ZTR_SOUNDBUFFER_INIT_DATA m_first{};
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundAnalysisIIRSOCell, CIIR_SOCell);
ZTR_DECLARED_COMPONENT(SoundAnalysisConvolution, CConvolution);
