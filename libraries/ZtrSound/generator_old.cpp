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

constexpr UINT kOldGeneratorDescription = 24;
constexpr UINT kOldGeneratorSyncDescription = 25;
constexpr DWORD kOldSilenceIcon = 28015;
constexpr DWORD kOldSineIcon = 28016;
constexpr DWORD kOld2Icon = 28058;

enum OldParam { kBufferSizeMs, kFrequency, kWaveformType, kValue1, kValue2 };

class CGeneratorOld : public CZtrBlock {
public:
    explicit CGeneratorOld(const CLSID* pCLSID)
        : CZtrBlock(pCLSID), m_polling(pCLSID != nullptr && *pCLSID == CLSID_SoundGeneratorOld) {
        SetGuiFlags(ZTRGF_ABOUT_DIALOG);
        SetAboutDialogResourceID(kSoundAboutDialog);
        SetOutputInfo(0, "Buffer", CLSID_DTSoundBuffer, IID_IDTSoundBuffer, -1, -1);
        if (m_polling) {
            SetActivePolling();
            SetBlockDescription(kOldGeneratorDescription);
        } else {
            SetPassive();
            SetBlockDescription(kOldGeneratorSyncDescription);
            SetInputInfo(0, "Sync-in", CLSID_NULL, IID_IZontaraDatatype,
                         ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION);
        }
        SetParamInfo(kBufferSizeMs, "BufferSize", "ms", ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG);
        SetIntegerMin(kBufferSizeMs, 1);
        SetParamInfo(kFrequency, "Sampling frequency", "Hz", ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG);
        SetIntegerMin(kFrequency, 100);
        SetIntegerMax(kFrequency, 100000);
        SetParamInfo(kWaveformType, "Waveform Type", nullptr, ZTRP_COMBO_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG);
        SetComboItemLabel(kWaveformType, 0, "Silence");
        SetComboItemLabel(kWaveformType, 1, "Sinusoidal");
        SetParamInfo(kValue1, "Unused", nullptr, ZTRP_DOUBLE_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG);
        SetParamInfo(kValue2, "Unused", nullptr, ZTRP_DOUBLE_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG);
        SetIconResourceID(0, kOldSilenceIcon);
        SetIconResourceID(1, kOldSineIcon);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        switch (ID) {
            case kBufferSizeMs:
                m_bufferMs = pValue->value.i;
                return S_OK;
            case kFrequency:
                m_frequency = pValue->value.i;
                return S_OK;
            case kWaveformType:
                m_waveform = pValue->value.i;
                Relabel();
                return S_OK;
            case kValue1:
                m_frequencyHz = pValue->value.d;
                return S_OK;
            case kValue2:
                m_phaseDegrees = pValue->value.d;
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        switch (ID) {
            case kBufferSizeMs:
                pValue->value.i = m_bufferMs;
                return S_OK;
            case kFrequency:
                pValue->value.i = m_frequency;
                return S_OK;
            case kWaveformType:
                pValue->value.i = m_waveform;
                return S_OK;
            case kValue1:
                pValue->value.d = m_frequencyHz;
                return S_OK;
            case kValue2:
                pValue->value.d = m_phaseDegrees;
                return S_OK;
            default:
                return E_FAIL;
        }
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
        if (m_polling) {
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

    bool m_polling;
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

class CGeneratorOld2 : public CUnsupportedBlock {
public:
    explicit CGeneratorOld2(const CLSID* pCLSID) : CUnsupportedBlock(pCLSID, "GeneratorOld2") {
        SetActivePolling();
        SetGuiFlags(ZTRGF_ABOUT_DIALOG);
        SetAboutDialogResourceID(kSoundAboutDialog);
        SetBlockDescription(
            "Unsupported due to wrong parameters. Use the Sound.Operations.GeneratorOld2 block "
            "instead");
        SetOutputInfo(0, "Sound stream", CLSID_DTSoundBuffer, IID_IDTSoundBuffer, -1, -1);
        AddSamplingFrequencyParams(0);
        // Two records the block never used, kept so that the later parameters keep the IDs its
        // patches store; the host offers neither (no flags).
        SetParamInfo(kOld2GapID, "", nullptr, ZTRP_INTEGER_PARAM, 0);
        SetParamInfo(kOld2GapID + 1, "", nullptr, ZTRP_INTEGER_PARAM, 0);
        AddBufferSizeParams(4);
        DeclareWaveformParams(*this, kOld2WaveformID);
        SetIconResourceID(0, kOld2Icon);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        if (ID == kOld2WaveformID) {
            m_waveform = pValue->value.i;
            ShowWaveform(*this, kOld2WaveformID, m_waveform);
            return S_OK;
        }
        if (ID > kOld2WaveformID && ID <= kOld2WaveformID + kValuesPerWaveform) {
            m_values[ID - kOld2WaveformID - 1] = pValue->value.d;
            return S_OK;
        }
        if (ID == kOld2GapID || ID == kOld2GapID + 1) {
            m_gap[ID - kOld2GapID] = pValue->value.i;
            return S_OK;
        }
        return CUnsupportedBlock::SetParam(ID, pValue);
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        if (ID == kOld2WaveformID) {
            pValue->value.i = m_waveform;
            return S_OK;
        }
        if (ID > kOld2WaveformID && ID <= kOld2WaveformID + kValuesPerWaveform) {
            pValue->value.d = m_values[ID - kOld2WaveformID - 1];
            return S_OK;
        }
        if (ID == kOld2GapID || ID == kOld2GapID + 1) {
            pValue->value.i = m_gap[ID - kOld2GapID];
            return S_OK;
        }
        return CUnsupportedBlock::GetParam(ID, pValue);
    }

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
    int m_waveform = kSilence;
    int m_gap[2]{};
    double m_values[kValuesPerWaveform]{};
    double m_phase = 0.0;
    double m_samplePeriod = 0.0;
    ZTR_SOUNDBUFFER_INIT_DATA m_initData{1, 0, 0};
};

}  // namespace

ZTR_COMPONENT(SoundGeneratorOld, CGeneratorOld,
              {&CLSID_SoundGeneratorOld, "Generator", "Kelvora", "2.2.2", "Unsupported.Sound.Input",
               true});
ZTR_COMPONENT(SoundGeneratorSync, CGeneratorOld,
              {&CLSID_SoundGeneratorSync, "GeneratorSync", "Kelvora", "2.2.2",
               "Unsupported.Sound.Input", true});
ZTR_COMPONENT(SoundGeneratorOld2, CGeneratorOld2,
              {&CLSID_SoundGeneratorOld2, "GeneratorOld2", "Kelvora", "2.2",
               "Unsupported.Sound.Input", true});
