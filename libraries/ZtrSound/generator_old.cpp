// The superseded generators, still registered for the patches that use them: the 2.2.2 pair
// Generator/GeneratorSync (silence and sine, buffer size in milliseconds) and GeneratorOld2 (all
// six waveforms with one shared set of values, and two parameter records left empty).
#include <cmath>

#include "generator.h"
#include "sound_clsids.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

using namespace ztr::sound;

namespace {

constexpr DWORD kOldSilenceIcon = 28015;
constexpr DWORD kOldSineIcon = 28016;
constexpr DWORD kOld2Icon = 28058;

enum OldParam { kBufferSizeMs, kFrequency, kWaveformType, kValue1, kValue2 };

// Generator (polling) and GeneratorSync (paced by its sync-in input).
class CGeneratorOld : public CZtrDeclaredBlock<CGeneratorOld> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CGeneratorOld>;
        constexpr auto kParams =
            ZtrParams<CGeneratorOld, 5>{{P(kBufferSizeMs, "BufferSize", ZTRP_INTEGER_PARAM,
                                           &CGeneratorOld::m_bufferMs, ZTRP_DESIGNTIME_FLAG)
                                             .Unit("ms")
                                             .Min(1),
                                         P(kFrequency, "Sampling frequency", ZTRP_INTEGER_PARAM,
                                           &CGeneratorOld::m_frequency, ZTRP_DESIGNTIME_FLAG)
                                             .Unit("Hz")
                                             .Min(100)
                                             .Max(100000),
                                         P(kWaveformType, "Waveform Type", ZTRP_COMBO_PARAM,
                                           &CGeneratorOld::m_waveform, kSoundDesignRun)
                                             .Options(ZtrLabels<"Silence", "Sinusoidal">),
                                         P(kValue1, "Unused", ZTRP_DOUBLE_PARAM,
                                           &CGeneratorOld::m_frequencyHz, kSoundDesignRun),
                                         P(kValue2, "Unused", ZTRP_DOUBLE_PARAM,
                                           &CGeneratorOld::m_phaseDegrees, kSoundDesignRun)}};
        constexpr ZtrOutputs<1> kOutputs{{SoundOutput("Buffer")}};
        return ZtrDeclareVariants(
            ZtrDeclare<CGeneratorOld>(
                SoundMeta(
                    {.clsid = &CLSID_SoundGeneratorOld,
                     .name = "Generator",
                     .company = "Kelvora",
                     .version = "2.2.2",
                     .libraries = "Unsupported.Sound.Input",
                     .icons = ZtrIcons<kOldSilenceIcon, kOldSineIcon>,
                     .description =
                         "Generates a sinusoidal wave form. You may modify the following "
                         "characteristic of the generated wave:\n"
                         "BufferSize - the size, in milliseconds, of the output buffer\n"
                         "SamplingFrequency - the sampling frequency of the generated buffer\n"
                         "NumOfChannels - the number of output channels. They will all have the "
                         "same content, thus, this is just a way to create multiple copies of "
                         "the same channel\n"
                         "Frequency: the frequency, in Hertz, of the generated wave.",
                     .execution = ZtrExecution::ActivePolling}),
                ZtrInputs<0>{}, kOutputs, kParams),
            ZtrDeclare<CGeneratorOld>(
                SoundMeta({.clsid = &CLSID_SoundGeneratorSync,
                           .name = "GeneratorSync",
                           .company = "Kelvora",
                           .version = "2.2.2",
                           .libraries = "Unsupported.Sound.Input",
                           .icons = ZtrIcons<kOldSilenceIcon, kOldSineIcon>,
                           .description = "Same as the Generator block, except that it has an "
                                          "auxiliary sync-in input."}),
                ZtrInputs<1>{{AnyInput("Sync-in")}}, kOutputs, kParams));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == kWaveformType) {
            Relabel();
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        const DWORD frequency = m_frequency > 0 ? static_cast<DWORD>(m_frequency) : 0;
        m_samplePeriod = frequency != 0 ? 1.0 / frequency : 0.0;
        const double samples = frequency * 0.001 * m_bufferMs;
        m_initData = {1, samples > 0 ? static_cast<DWORD>(samples) : 0, frequency};
        SetOutputInitData(0, &m_initData);
        if (FAILED(ZtrGetErrorCode())) {
            PrintSevereError("Failed to initialize the output data.\n");
            return E_FAIL;
        }
        if (Variant() == 0) {
            SetPollingTime(static_cast<DWORD>(m_bufferMs));
        }
        return S_OK;
    }

    STDMETHOD(Start)() override {
        m_phase = 0.0;
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        auto* out = static_cast<IDTSoundBuffer*>(LockOutput(0));
        if (out == nullptr) {
            return ZtrGetErrorCode();
        }
        float* samples = nullptr;
        if (m_waveform <= kSinusoidal && SUCCEEDED(out->GetBuffer(0, &samples)) &&
            samples != nullptr) {
            const double values[kValuesPerWaveform] = {m_frequencyHz, m_phaseDegrees, 0.0};
            Generate(m_waveform, values, m_samplePeriod, m_phase, samples,
                     m_initData.dwMaxNumSamples);
        }
        UnlockOutput(0);
        return S_OK;
    }

private:
    // Only silence and the sine have values; any other waveform changes only the icon.
    void Relabel() {
        if (m_waveform == kSinusoidal) {
            SetParamLabel(kValue1, "Frequency");
            SetParamUnit(kValue1, "Hz");
            SetParamLabel(kValue2, "Phase");
            SetParamUnit(kValue2, "Deg");
        } else if (m_waveform == kSilence) {
            SetParamLabel(kValue1, "Unused");
            SetParamUnit(kValue1, nullptr);
            SetParamLabel(kValue2, "Unused");
            SetParamUnit(kValue2, nullptr);
        }
        if (IsConnectedToManager()) {
            NotifyParamChange(kValue1);
            NotifyParamChange(kValue2);
            if (m_waveform >= 0 && m_waveform < GetNumIcons()) {
                SetIcon(m_waveform);
            }
        }
    }

    int m_bufferMs = 2000;
    int m_frequency = 44100;
    int m_waveform = kSilence;
    double m_frequencyHz = 0.0;
    double m_phaseDegrees = 0.0;
    double m_phase = 0.0;
    double m_samplePeriod = 1.0 / 44100;
    ZTR_SOUNDBUFFER_INIT_DATA m_initData{1, 0, 0};
};

constexpr int kOld2GapID = 2;
constexpr int kOld2WaveformID = 6;

// Superseded: it warns each time it is connected to the host.
class CGeneratorOld2 : public CZtrDeclaredBlock<CGeneratorOld2, CSoundFormatBlock> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CGeneratorOld2>;
        return ZtrDeclare<CGeneratorOld2>(
            SoundMeta({.clsid = &CLSID_SoundGeneratorOld2,
                       .name = "GeneratorOld2",
                       .company = "Kelvora",
                       .version = "2.2",
                       .libraries = "Unsupported.Sound.Input",
                       .icons = ZtrIcons<kOld2Icon>,
                       .description = "Unsupported due to wrong parameters. Use the "
                                      "Sound.Operations.GeneratorOld2 block instead",
                       .execution = ZtrExecution::ActivePolling}),
            ZtrInputs<0>{}, ZtrOutputs<1>{{SoundOutput("Sound stream")}},
            ZtrParamList<CGeneratorOld2>(
                SamplingFrequencyParams<CGeneratorOld2>(0),
                // Two records the block never used, kept so that the later parameters keep the
                // IDs its patches store; the host offers neither (no flags).
                P(kOld2GapID, "", ZTRP_INTEGER_PARAM, &CGeneratorOld2::m_gap0, 0),
                P(kOld2GapID + 1, "", ZTRP_INTEGER_PARAM, &CGeneratorOld2::m_gap1, 0),
                BufferSizeParams<CGeneratorOld2>(4),
                WaveformParams<CGeneratorOld2>(kOld2WaveformID)));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    int Waveform() const { return m_waveform; }
    void SetWaveform(int id, int waveform) {
        m_waveform = waveform;
        ShowWaveform(*this, id, waveform);
    }
    // One set of values whatever the waveform.
    double WaveformValue(int id) const { return m_values[id - kOld2WaveformID - 1]; }
    void SetWaveformValue(int id, double value) { m_values[id - kOld2WaveformID - 1] = value; }

    STDMETHOD(Init)() override {
        const DWORD frequency = GetSamplingFrequency();
        const DWORD samples = GetBufferSize(frequency);
        if (frequency != 0) {
            SetPollingTime(SamplesToMilliseconds(samples, frequency));
        }
        if (!InitMonoOutput(*this, frequency, samples, m_initData)) {
            return E_FAIL;
        }
        m_phase = 0.0;
        m_samplePeriod = 1.0 / frequency;
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        auto* out = static_cast<IDTSoundBuffer*>(LockOutput(0));
        if (out == nullptr) {
            return ZtrGetErrorCode();
        }
        float* samples = nullptr;
        if (SUCCEEDED(out->GetBuffer(0, &samples)) && samples != nullptr) {
            Generate(m_waveform, m_values, m_samplePeriod, m_phase, samples,
                     m_initData.dwMaxNumSamples);
        }
        UnlockOutput(0);
        return S_OK;
    }

private:
    void OnConnectToManager() override {
        PrintWarning("Using unsupported blocks: block \"%s\" is no longer supported\n",
                     "GeneratorOld2");
    }

    int m_waveform = kSilence;
    int m_gap0 = 0;
    int m_gap1 = 0;
    double m_values[kValuesPerWaveform]{};
    double m_phase = 0.0;
    double m_samplePeriod = 0.0;
    ZTR_SOUNDBUFFER_INIT_DATA m_initData{1, 0, 0};
};

}  // namespace

ZTR_DECLARED_VARIANT(SoundGeneratorOld, CGeneratorOld);
ZTR_DECLARED_VARIANT(SoundGeneratorSync, CGeneratorOld);
ZTR_DECLARED_COMPONENT(SoundGeneratorOld2, CGeneratorOld2);
