// PitchEst_Corr: the fundamental of one channel of each sound buffer, from the strongest peak of
// its autocorrelation between the lags of 600 Hz and 40 Hz, optionally smoothed by a five-tap
// moving average whose memory lasts as long as the block.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "channel_param.h"
#include "sound_analysis_clsids.h"
#include "spl/fir.h"
#include "spl/statistics.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/pin_locks.h"

namespace {

constexpr float kLowestPitch = 40.0f;
constexpr float kHighestPitch = 600.0f;
constexpr int kSmoothingTaps = 5;

class Cpitchcorr : public CZtrDeclaredBlock<Cpitchcorr, SPLBlock> {
public:
    enum Param { kChannel = kChannelParam, kFilter };

    static constexpr auto Declare() {
        return ZtrDeclare<Cpitchcorr>(
            AnalysisMeta({.clsid = &CLSID_SoundAnalysisPitchEstCorr,
                          .name = "PitchEst_Corr",
                          .company = "Brevalcorp",
                          .version = "1.0",
                          .libraries = "Sound.Analysis",
                          .icons = ZtrIcons<22008>,
                          .description = "Pitch estimate based on the autocorrelation method"}),
            ZtrInputs<1>{{SoundInput("Audio_in")}}, ZtrOutputs<1>{{ScalarOutput("Pitch_out")}},
            ZtrParams<Cpitchcorr, 2>{
                {ChannelParam<Cpitchcorr>(&Cpitchcorr::m_channel),
                 ZtrParamDecl<Cpitchcorr>(kFilter, "Filter", ZTRP_BOOLEAN_PARAM,
                                          &Cpitchcorr::m_filter, kDesignRun)}});
    }

    explicit Cpitchcorr(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        SetMaxNumInstances(-1);
        const std::array<float, kSmoothingTaps> taps{0.2f, 0.2f, 0.2f, 0.2f, 0.2f};
        nspsFirInit(taps.data(), kSmoothingTaps, m_delay.data(), &m_smoothing);
    }
    ~Cpitchcorr() override { nspFirFree(&m_smoothing); }

    STDMETHOD(Init)() override {
        CSPLErrorGuard guard(this);
        if (!ReadSoundFormat(this, 0, &m_format)) {
            return E_FAIL;
        }
        m_correlation.assign(m_format.dwMaxNumSamples, 0.0f);
        DeclareScalarOutput(this, 0, true);
        return S_OK;
    }

    STDMETHOD(Check)() override {
        CSPLErrorGuard guard(this);
        BoundChannel(this, ParamLock(), &m_channel, m_format.dwNumChannels,
                     "Cpitchcorr::Check -- Channel index was out of range!\n");
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CSPLErrorGuard guard(this);
        int channel = 0;
        bool filter = false;
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            channel = m_channel;
            filter = m_filter;
        }
        const CZtrPinLocks<IDTSoundBuffer, IDTScalar> pins(this);
        if (!pins.Held()) {
            return E_FAIL;
        }
        const float* samples = Samples(pins.Input(), static_cast<DWORD>(channel));
        float pitch = samples != nullptr ? Estimate(samples) : 0.0f;
        if (filter) {
            nspsFirSetDlyl(&m_smoothing, m_delay.data());
            pitch = nspsFir(&m_smoothing, pitch);
            nspsFirGetDlyl(&m_smoothing, m_delay.data());
        }
        pins.Out()->SetDoubleValue(pitch);
        pins.Out()->SetValidFlag(TRUE);
        return S_OK;
    }

    STDMETHOD(Done)() override {
        UnboundChannel(this);
        if (IsConnectedToManager()) {
            NotifyParamChange(kChannel);
        }
        m_correlation.clear();
        return S_OK;
    }

private:
    // fs over the lag of the strongest strict local maximum of the autocorrelation in the lag
    // range; 0 when there is none, or when the pitch falls outside 40 to 600 Hz.
    float Estimate(const float* samples) {
        const int n = static_cast<int>(m_correlation.size());
        if (n < 3) {
            return 0.0f;
        }
        nspsAutoCorr(samples, n, m_correlation.data(), n, NSP_Normal);
        const auto rate = static_cast<float>(m_format.dwSamplingFrequency);
        const auto lagOf = [n](float frequency, float rateHz) {
            const auto lag = static_cast<long long>(std::ceil(rateHz / frequency));
            return static_cast<int>(std::clamp<long long>(lag, 1, n - 1));
        };
        const int low = lagOf(kHighestPitch, rate);
        const int high = lagOf(kLowestPitch, rate);
        float best = 0.0f;
        int bestLag = 0;
        for (int j = low; j <= high - 2; ++j) {
            const float r = m_correlation[static_cast<std::size_t>(j)];
            if (r > m_correlation[static_cast<std::size_t>(j - 1)] &&
                r > m_correlation[static_cast<std::size_t>(j + 1)] && r > best) {
                best = r;
                bestLag = j;
            }
        }
        if (bestLag == 0) {
            return 0.0f;
        }
        const float pitch = rate / static_cast<float>(bestLag);
        return pitch > kLowestPitch && pitch < kHighestPitch ? pitch : 0.0f;
    }

    // Parameters.
    int m_channel = 0;
    bool m_filter = false;

    ZTR_SOUNDBUFFER_INIT_DATA m_format{};
    std::vector<float> m_correlation;
    // The smoothing filter and its delay line, kept from construction to destruction.
    NSPFirState m_smoothing{};
    std::array<float, kSmoothingTaps> m_delay{};
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundAnalysisPitchEstCorr, Cpitchcorr);
