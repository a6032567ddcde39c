// fft2Centroid and fft2En: one channel of an FFT buffer reduced to a scalar per spectrum, the
// spectral centroid in Hz (0 below a level threshold) and the level in dB.
#include <cmath>

#include "channel_param.h"
#include "sound_analysis_clsids.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/pin_locks.h"

namespace {

constexpr const char* kChannelWarning = "Cfft2En::Check -- Channel index was out of range!\n";

// What the two blocks share: the FFT input, the channel and the scalar output.
template <class Block>
class CSpectralFeature : public CZtrDeclaredBlock<Block, SPLBlock> {
public:
    using CZtrDeclaredBlock<Block, SPLBlock>::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        CSPLErrorGuard guard(this);
        DeclareScalarOutput(this, 0, true);
        return S_OK;
    }

    STDMETHOD(Check)() override {
        CSPLErrorGuard guard(this);
        ZTR_1DFFTBUFFER_INIT_DATA input{};
        if (ReadFftFormat(this, 0, &input)) {
            BoundChannel(this, this->ParamLock(), &m_channel, input.dwNumChannels, kChannelWarning);
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        UnboundChannel(this);
        return S_OK;
    }

protected:
    // The bins of the chosen channel of the locked input, with their count and sampling rate;
    // the value goes to the output.
    template <class Measure>
    HRESULT Publish(Measure&& measure) {
        int channel = 0;
        {
            ztr::sdk::CParamLockGuard lock(this->ParamLock());
            channel = m_channel;
        }
        CZtrInputLock in(this);
        auto* spectrum = in.template Lock<IDT1DFftBuffer>(0);
        if (spectrum == nullptr) {
            return E_FAIL;
        }
        DWORD size = 0;
        DWORD rate = 0;
        spectrum->GetFftSize(&size);
        spectrum->GetSamplingFrequency(&rate);
        const _SCplx* bins = Bins(spectrum, static_cast<DWORD>(channel));
        const double value = bins != nullptr ? measure(bins, static_cast<int>(size), rate) : 0.0;
        CZtrOutputLock out(this);
        auto* scalar = out.template Lock<IDTScalar>(0);
        if (scalar == nullptr) {
            return E_FAIL;
        }
        scalar->SetDoubleValue(value);
        scalar->SetValidFlag(TRUE);
        return S_OK;
    }

    int m_channel = 0;
};

constexpr ZtrBlockMeta FeatureMeta(ZtrBlockMeta meta) {
    meta.version = "1.0";
    meta.libraries = "Sound.Analysis";
    return AnalysisMeta(meta);
}

class Cfft2Centroid : public CSpectralFeature<Cfft2Centroid> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<Cfft2Centroid>(
            FeatureMeta({.clsid = &CLSID_SoundAnalysisFft2Centroid,
                         .name = "fft2Centroid",
                         .company = "Brevalcorp",
                         .icons = ZtrIcons<22005>,
                         .description = "Computes spectral centroid from fft"}),
            ZtrInputs<1>{{FftBufferInput("FFT_input", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ScalarOutput("Centroid")}},
            ZtrParams<Cfft2Centroid, 2>{
                {ChannelParam<Cfft2Centroid>(&Cfft2Centroid::m_channel),
                 ZtrParamDecl<Cfft2Centroid>(1, "Energy Threshold", ZTRP_DOUBLE_PARAM,
                                             &Cfft2Centroid::m_threshold, kDesignRun)
                     .Unit("Db")}});
    }

    using CSpectralFeature::CSpectralFeature;

    // The magnitude-weighted mean frequency of bins 0 to N/2, when their level (10 log10 of the
    // root of the mean magnitude) is above the threshold; else 0, so a silent or empty spectrum
    // has centroid 0.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        double threshold = 0.0;
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            threshold = m_threshold;
        }
        return Publish([threshold](const _SCplx* bins, int size, DWORD rate) {
            if (size < 2) {
                return 0.0;
            }
            const float width = static_cast<float>(rate) / static_cast<float>(size);
            float sum = 0.0f;
            float weighted = 0.0f;
            for (int k = 0; k <= size / 2; ++k) {
                const float magnitude =
                    std::sqrt(bins[k].re * bins[k].re + bins[k].im * bins[k].im);
                sum += magnitude;
                weighted += static_cast<float>(k) * width * magnitude;
            }
            const double level = 10.0 * std::log10(std::sqrt(sum / (size / 2 + 1)));
            return level > threshold ? static_cast<double>(weighted / sum) : 0.0;
        });
    }

private:
    double m_threshold = -60.0;
};

class Cfft2En : public CSpectralFeature<Cfft2En> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<Cfft2En>(
            FeatureMeta({.clsid = &CLSID_SoundAnalysisFft2En,
                         .name = "fft2En",
                         .company = "BVC",
                         .icons = ZtrIcons<22016>,
                         .description = "Computes energy from fft"}),
            ZtrInputs<1>{{FftBufferInput("FFT_input", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ScalarOutput("Energy")}},
            ZtrParams<Cfft2En, 1>{{ChannelParam<Cfft2En>(&Cfft2En::m_channel)}});
    }

    using CSpectralFeature::CSpectralFeature;

    // 10 log10 of the root-mean-square magnitude over all N bins; 0 for a silent spectrum.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        CSPLErrorGuard guard(this);
        return Publish([](const _SCplx* bins, int size, DWORD) {
            float energy = 0.0f;
            for (int k = 0; k < size; ++k) {
                energy += bins[k].re * bins[k].re + bins[k].im * bins[k].im;
            }
            return energy > 0.0f ? 10.0 * std::log10(std::sqrt(energy / size)) : 0.0;
        });
    }
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundAnalysisFft2Centroid, Cfft2Centroid);
ZTR_DECLARED_COMPONENT(SoundAnalysisFft2En, Cfft2En);
