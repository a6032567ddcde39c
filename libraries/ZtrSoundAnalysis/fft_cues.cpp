// FFTCues: audio cues of one channel of an FFT buffer, a scalar (RMS level or spectral centroid)
// on the first output and a matrix (mel cepstral coefficients, the cepstrally smoothed envelope
// on a mel axis, or the power spectrum beside its frequency axis) on the second. Filter bank,
// cosine transform and arrays are made at Init; Execute allocates nothing.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "channel_param.h"
#include "sound_analysis_clsids.h"
#include "spl/dct.h"
#include "spl/mfcc.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/pin_locks.h"

namespace {

constexpr float kMelA = 2595.0f;
constexpr float kMelB = 700.0f;
constexpr float kMfccFloor = 0.01f;
constexpr float kMfccLifter = 16.0f;
constexpr double kEmptyBinDb = -70.0;

float Mel(float hz) {
    return kMelA * std::log10(hz / kMelB + 1.0f);
}

class CFftCues : public CZtrDeclaredBlock<CFftCues, SPLBlock> {
public:
    enum Param {
        kChannel = kChannelParam,
        kScalarCue,
        kMatrixCue,
        kFilters,
        kCoefficients,
        kMelAxis,
        kDecibels,
        kDiscardC0
    };
    enum ScalarCue { kNoScalar, kRms, kPitch, kCentroid };
    enum MatrixCue { kNoMatrix, kMfcc, kMfccEnvelope, kPowerSpectrum };

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CFftCues>;
        constexpr DWORD kDesign = ZTRP_DESIGNTIME_FLAG;
        return ZtrDeclare<CFftCues>(
            AnalysisMeta({.clsid = &CLSID_SoundAnalysisFFTCues,
                          .name = "FFTCues",
                          .company = "Brevalcorp",
                          .version = "1.0",
                          .libraries = "Sound.Analysis",
                          .icons = ZtrIcons<28014>,
                          .description = "Extract audio cue from FFT "}),
            ZtrInputs<1>{{FftBufferInput("FFTBuffer")}},
            ZtrOutputs<2>{{ScalarOutput("Scalar cues"), MatrixOutput("Matrix cues")}},
            ZtrParams<CFftCues, 8>{
                {ChannelParam<CFftCues>(&CFftCues::m_channel),
                 P(kScalarCue, "Scalar Cue (1st out)", ZTRP_COMBO_PARAM, &CFftCues::m_scalarCue,
                   kDesignRun)
                     .Options(ZtrLabels<"None", "Rms", "Pitch", "Centroid">),
                 P(kMatrixCue, "Matrix Cue (2nd out)", ZTRP_COMBO_PARAM, &CFftCues::m_matrixCue,
                   kDesign)
                     .Options(ZtrLabels<"None", "MFCC", "MFCC Env", "Power Spec.">),
                 P(kFilters, "N. of mel filters", ZTRP_INTEGER_PARAM, &CFftCues::m_filters,
                   kDesign | ZTRP_DISABLED_FLAG)
                     .Min(0)
                     .Max(50),
                 P(kCoefficients, "N. of MFCCs", ZTRP_INTEGER_PARAM, &CFftCues::m_coefficients,
                   kDesign | ZTRP_DISABLED_FLAG)
                     .Min(0)
                     .Max(30),
                 P(kMelAxis, "mel freq. axis", ZTRP_BOOLEAN_PARAM, &CFftCues::m_melAxis,
                   kDesignRun | ZTRP_DISABLED_FLAG),
                 P(kDecibels, "dB", ZTRP_BOOLEAN_PARAM, &CFftCues::m_decibels,
                   kDesignRun | ZTRP_DISABLED_FLAG),
                 P(kDiscardC0, "Discard C0", ZTRP_BOOLEAN_PARAM, &CFftCues::m_discardC0,
                   kDesignRun | ZTRP_DISABLED_FLAG)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CFftCues() override { FreeAnalysis(); }

    // The cue choices enable the parameters that shape them; fewer filters bound the
    // coefficients.
    HRESULT OnParamChanged(int ID) {
        int scalar = 0;
        int matrix = 0;
        int filters = 0;
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            scalar = m_scalarCue;
            matrix = m_matrixCue;
            filters = m_filters;
            if (ID == kFilters && m_filters < m_coefficients) {
                m_coefficients = m_filters;
            }
        }
        const bool cepstral = matrix == kMfcc || matrix == kMfccEnvelope;
        const bool melAxis = matrix == kPowerSpectrum || scalar == kCentroid;
        if (ID == kScalarCue) {
            Follow(kMelAxis, scalar == kCentroid);
        } else if (ID == kMatrixCue) {
            Follow(kFilters, cepstral);
            Follow(kCoefficients, cepstral);
            Follow(kDiscardC0, cepstral);
            Follow(kDecibels, matrix == kMfccEnvelope || matrix == kPowerSpectrum);
            Follow(kMelAxis, melAxis);
        } else if (ID == kFilters) {
            // The host holds the coefficients to their new maximum from now on, also the value
            // a patch loads next.
            SetIntegerMax(kCoefficients, filters);
            if (IsConnectedToManager()) {
                NotifyParamChange(kCoefficients);
            }
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        CSPLErrorGuard guard(this);
        ZTR_1DFFTBUFFER_INIT_DATA input{};
        if (!ReadFftFormat(this, 0, &input)) {
            return E_FAIL;
        }
        FreeAnalysis();
        m_size = static_cast<int>(input.dwFftSize);
        m_rate = input.dwSamplingFrequency;
        m_binWidth = static_cast<float>(m_rate) / static_cast<float>(std::max(m_size, 1));
        int scalar = 0;
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            scalar = m_scalarCue;
            m_matrix = m_matrixCue;
            m_count = m_coefficients;
            m_filterCount = m_filters;
        }
        if (scalar == kPitch) {
            PrintWarning("Pitch est. not yet available: use pitchcorr instead.\n");
            return E_FAIL;
        }
        DeclareScalarOutput(this, 0, true);
        const int half = m_size / 2 + 1;
        ZTR_MATRIX_INIT_DATA matrix{TRUE, 1, 1};
        switch (m_matrix) {
            case kNoMatrix:
                break;
            case kMfcc:
            case kMfccEnvelope:
                if (!MakeFilterBank()) {
                    return E_FAIL;
                }
                matrix = m_matrix == kMfcc ? ZTR_MATRIX_INIT_DATA{TRUE, m_count, 1}
                                           : ZTR_MATRIX_INIT_DATA{TRUE, half, 2};
                if (m_matrix == kMfccEnvelope) {
                    const float top = Mel(static_cast<float>(m_rate) / 2.0f);
                    m_mel.resize(static_cast<std::size_t>(half));
                    for (int k = 0; k < half; ++k) {
                        m_mel[static_cast<std::size_t>(k)] = k * top / static_cast<float>(half - 1);
                    }
                    m_cepstrum.assign(static_cast<std::size_t>(half), 0.0f);
                    m_envelope.assign(static_cast<std::size_t>(half), 0.0f);
                    m_dct = std::make_unique<NSPsDctPlan>(half);
                }
                break;
            case kPowerSpectrum:
                matrix = {TRUE, half, 2};
                m_hz.resize(static_cast<std::size_t>(half));
                m_mel.resize(static_cast<std::size_t>(half));
                for (int k = 0; k < half; ++k) {
                    m_hz[static_cast<std::size_t>(k)] = static_cast<float>(k) * m_binWidth;
                    m_mel[static_cast<std::size_t>(k)] = Mel(m_hz[static_cast<std::size_t>(k)]);
                }
                break;
            default:
                return E_FAIL;
        }
        SetOutputInitData(1, &matrix);
        return S_OK;
    }

    STDMETHOD(Check)() override {
        CSPLErrorGuard guard(this);
        ZTR_1DFFTBUFFER_INIT_DATA input{};
        if (ReadFftFormat(this, 0, &input)) {
            BoundChannel(this, ParamLock(), &m_channel, input.dwNumChannels,
                         "CFftCues::Check -- Channel index was out of range!\n");
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CSPLErrorGuard guard(this);
        Settings now;
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            now = {m_channel, m_scalarCue, m_melAxis, m_decibels, m_discardC0};
        }
        CZtrInputLock in(this);
        auto* spectrum = in.Lock<IDT1DFftBuffer>(0);
        const _SCplx* bins =
            spectrum != nullptr ? Bins(spectrum, static_cast<DWORD>(now.channel)) : nullptr;
        if (bins == nullptr) {
            return E_FAIL;
        }
        {
            CZtrOutputLock out(this);
            auto* scalar = out.Lock<IDTScalar>(0);
            if (scalar == nullptr) {
                return E_FAIL;
            }
            scalar->SetDoubleValue(ScalarCueOf(bins, now));
            scalar->SetValidFlag(TRUE);
        }
        CZtrOutputLock out(this);
        auto* matrix = out.Lock<IDTMatrix>(1);
        double* elements = MatrixEntries<double>(matrix);
        if (elements == nullptr) {
            return E_FAIL;
        }
        matrix->SetValidFlag(WriteMatrixCue(bins, now, elements) ? TRUE : FALSE);
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CSPLErrorGuard guard(this);
        FreeAnalysis();
        UnboundChannel(this);
        SetParamFlags(kFilters, GetParamFlags(kFilters) & ~ZTRP_HASMAX_FLAG);
        SetIntegerMax(kFilters, 0);
        return S_OK;
    }

private:
    struct Settings {
        int channel = 0;
        int scalarCue = kNoScalar;
        bool melAxis = false;
        bool decibels = false;
        bool discardC0 = false;
    };

    void Follow(int ID, bool enabled) {
        if (IsConnectedToManager()) {
            EnableParam(ID, enabled ? TRUE : FALSE);
            NotifyParamChange(ID);
        }
    }

    // A filter bank of at least one filter between 0 and fs / 2, and at least one coefficient
    // and no more than filters (the signal layer refuses the rest).
    bool MakeFilterBank() {
        if (m_filterCount < 1 || m_count < 1 || m_count > m_filterCount) {
            PrintError(
                "CFftCues::Init -- The mel cepstrum needs at least one filter and from one "
                "coefficient up to the number of filters\n");
            return false;
        }
        m_coefficientValues.assign(static_cast<std::size_t>(m_count), 0.0f);
        m_power.assign(static_cast<std::size_t>(m_size), 0.0f);
        RLSetMelScale(kMelA, kMelB);
        m_filterBank =
            RLsMFCCInit(SPLBlock::GetOrder(m_size), m_filterCount, 0.0f,
                        static_cast<float>(m_rate / 2), static_cast<float>(m_rate), 0, 0);
        return m_filterBank != nullptr;
    }

    void FreeAnalysis() {
        if (m_filterBank != nullptr) {
            RLsFreeMFCCFilters(m_filterBank);
            m_filterBank = nullptr;
        }
        m_dct.reset();
        m_coefficientValues.clear();
        m_power.clear();
        m_hz.clear();
        m_mel.clear();
        m_cepstrum.clear();
        m_envelope.clear();
    }

    double ScalarCueOf(const _SCplx* bins, const Settings& now) {
        switch (now.scalarCue) {
            case kRms: {
                float energy = 0.0f;
                for (int k = 0; k < m_size; ++k) {
                    energy += bins[k].re * bins[k].re + bins[k].im * bins[k].im;
                }
                return energy > 0.0f ? 20.0 * std::log10(std::sqrt(energy / m_size)) : 0.0;
            }
            case kPitch:
                PrintWarning("FFTCues: Pitch is not currently implemented\n");
                return 0.0;
            case kCentroid: {
                double sum = 0.0;
                double weighted = 0.0;
                for (int k = 0; k <= m_size / 2; ++k) {
                    const double magnitude =
                        std::sqrt(static_cast<double>(bins[k].re) * bins[k].re +
                                  static_cast<double>(bins[k].im) * bins[k].im);
                    sum += magnitude;
                    weighted += k * static_cast<double>(m_binWidth) * magnitude;
                }
                // A silent spectrum has no centroid: 0 rather than 0 / 0.
                const double centroid = sum > 0.0 ? weighted / sum : 0.0;
                return now.melAxis ? Mel(static_cast<float>(centroid)) : centroid;
            }
            default:
                return 0.0;
        }
    }

    // The matrix cue into `elements`; whether it is valid.
    bool WriteMatrixCue(const _SCplx* bins, const Settings& now, double* elements) {
        const int half = m_size / 2 + 1;
        const auto power = [&](int k) { return bins[k].re * bins[k].re + bins[k].im * bins[k].im; };
        switch (m_matrix) {
            case kMfcc:
                for (int k = 0; k < m_size; ++k) {
                    m_power[static_cast<std::size_t>(k)] = power(k);
                }
                RLsCepstralMFCC(m_filterBank, m_power.data(), m_coefficientValues.data(), m_count,
                                kMfccFloor, kMfccLifter);
                std::copy(m_coefficientValues.begin(), m_coefficientValues.end(), elements);
                return true;
            case kMfccEnvelope: {
                for (int k = 0; k < m_size; ++k) {
                    m_power[static_cast<std::size_t>(k)] = power(k) / static_cast<float>(m_size);
                }
                RLsCepstralMFCC(m_filterBank, m_power.data(), m_coefficientValues.data(), m_count,
                                kMfccFloor, kMfccLifter);
                std::fill(m_cepstrum.begin(), m_cepstrum.end(), 0.0f);
                const auto first = m_coefficientValues.begin() + (now.discardC0 ? 1 : 0);
                const auto kept = std::min<std::ptrdiff_t>(m_coefficientValues.end() - first, half);
                std::copy(first, first + kept, m_cepstrum.begin());
                nspsDct(m_cepstrum.data(), m_envelope.data(), *m_dct, NSP_DCT_Inverse);
                for (int k = 0; k < half; ++k) {
                    elements[2 * k] = m_mel[static_cast<std::size_t>(k)];
                    elements[2 * k + 1] = 20.0 * m_envelope[static_cast<std::size_t>(k)];
                }
                return true;
            }
            case kPowerSpectrum:
                for (int k = 0; k < half; ++k) {
                    double p = (k == 0 ? 1.0 : 2.0) * power(k) / m_size;
                    if (now.decibels) {
                        p = p > 0.0 ? 10.0 * std::log10(p) : kEmptyBinDb;
                    }
                    elements[2 * k] = now.melAxis ? m_mel[static_cast<std::size_t>(k)]
                                                  : m_hz[static_cast<std::size_t>(k)];
                    elements[2 * k + 1] = p;
                }
                return true;
            default:
                elements[0] = 0.0;
                return false;
        }
    }

    // Parameters.
    int m_channel = 0;
    int m_scalarCue = kNoScalar;
    int m_matrixCue = kNoMatrix;
    int m_filters = 30;
    int m_coefficients = 25;
    bool m_melAxis = false;
    bool m_decibels = false;
    bool m_discardC0 = false;

    // One run's format, choices and arrays.
    int m_size = 0;
    DWORD m_rate = 0;
    float m_binWidth = 0.0f;
    int m_matrix = kNoMatrix;
    int m_count = 0;
    int m_filterCount = 0;
    RLMFCCFilters* m_filterBank = nullptr;
    std::unique_ptr<NSPsDctPlan> m_dct;
    std::vector<float> m_coefficientValues;
    std::vector<float> m_power;
    std::vector<float> m_hz;
    std::vector<float> m_mel;
    std::vector<float> m_cepstrum;
    std::vector<float> m_envelope;
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundAnalysisFFTCues, CFftCues);
