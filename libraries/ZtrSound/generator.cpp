#include "generator.h"

#include <cstring>

#include "sound_clsids.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

using namespace ztr::sound;

void ShowWaveform(CZtrBlock& block, int waveformID, int waveform) {
    if (waveform >= 0 && waveform < kNumWaveforms) {
        for (int k = 0; k < kValuesPerWaveform; ++k) {
            const WaveformValue& value = kWaveforms[waveform].values[k];
            block.SetParamLabel(waveformID + 1 + k, value.label);
            block.SetParamUnit(waveformID + 1 + k, value.unit);
        }
    }
    if (block.IsConnectedToManager()) {
        for (int k = 1; k <= kValuesPerWaveform; ++k) {
            block.NotifyParamChange(waveformID + k);
        }
        // A waveform without an icon of its own (out of the table, or a block with one icon for
        // all) keeps the icon shown.
        if (waveform >= 0 && waveform < block.GetNumIcons()) {
            block.SetIcon(waveform);
        }
    }
}

bool InitMonoOutput(CZtrBlock& block, DWORD frequency, DWORD samples,
                    ZTR_SOUNDBUFFER_INIT_DATA& initData) {
    if (frequency == 0) {
        block.PrintError("Invalid sampling freqency\n");
        return false;
    }
    if (samples == 0) {
        block.PrintError("Invalid number of samples\n");
        return false;
    }
    initData = {1, samples, frequency};
    block.SetOutputInitData(0, &initData);
    if (FAILED(ZtrGetErrorCode())) {
        block.PrintSevereError("Failed to initialize the output data.\n");
        return false;
    }
    return true;
}

CGenerator::CGenerator(const CLSID* pCLSID)
    : CZtrDeclaredBlock(pCLSID), m_waveformID(ExternalClock() ? kClockWaveformID : kWaveformID) {
    for (int k = 0; k < kNumWaveforms; ++k) {
        for (int v = 0; v < kValuesPerWaveform; ++v) {
            m_values[k][v] = kWaveforms[k].values[v].initial;
        }
    }
}

void CGenerator::NotifyValueParams() {
    if (IsConnectedToManager()) {
        for (int k = 1; k <= kValuesPerWaveform; ++k) {
            NotifyParamChange(m_waveformID + k);
        }
    }
}

void CGenerator::SetWaveform(int id, int waveform) {
    m_waveform = waveform;
    ShowWaveform(*this, id, waveform);
}

double CGenerator::WaveformValue(int id) const {
    return HasWaveform() ? m_values[m_waveform][id - m_waveformID - 1] : 0.0;
}

void CGenerator::SetWaveformValue(int id, double value) {
    if (HasWaveform()) {
        m_values[m_waveform][id - m_waveformID - 1] = value;
    }
}

DWORD CGenerator::SamplesFromClock(DWORD frequency) {
    const auto* clock = static_cast<const ZTR_PERIODICCLOCK_INIT_DATA*>(GetInputInitData(0));
    if (clock == nullptr) {
        PrintError("CGenerator::Init -- Cannot access input init data (clock input)\n");
        return 0;
    }
    if (frequency == 0) {
        return 0;  // reported by InitMonoOutput, before any division by the frequency
    }
    return ClockBufferSize(*this, frequency, clock->m_uPeriod);
}

STDMETHODIMP CGenerator::Init() {
    const DWORD frequency = GetSamplingFrequency();
    DWORD samples = 0;
    if (ExternalClock()) {
        if (GetInputInitData(0) == nullptr) {
            PrintError("CGenerator::Init -- Cannot access input init data (clock input)\n");
            return E_FAIL;
        }
        if (frequency != 0 && (samples = SamplesFromClock(frequency)) == 0) {
            return E_FAIL;
        }
    } else {
        samples = GetBufferSize(frequency);
        if (frequency != 0) {
            SetPollingTime(SamplesToMilliseconds(samples, frequency));
        }
    }
    if (!InitMonoOutput(*this, frequency, samples, m_initData)) {
        return E_FAIL;
    }
    m_phase = 0.0;
    m_period = 1.0 / frequency;
    SetupSampledParams(frequency, samples);
    return S_OK;
}

void CGenerator::SetupSampledParams(DWORD frequency, DWORD samples) {
    m_steps = 0;
    if (!IsSampledParamSupported()) {
        return;
    }
    if (frequency == 44100 && samples == 1470) {
        m_steps = 30;
    } else if (frequency == 44100 && samples == 1764) {
        m_steps = 36;
    } else if (frequency == 48000 && (samples == 1600 || samples == 1920)) {
        m_steps = 32;
    } else {
        m_steps = static_cast<DWORD>(static_cast<ULONGLONG>(samples) * 900 / frequency);
    }
    m_steps = m_steps < 1 ? 1 : m_steps;
    const auto words = [](double value, DWORD(&out)[2]) { std::memcpy(out, &value, 8); };
    DWORD frequencyWords[2];
    DWORD phaseWords[2];
    words(0.0, frequencyWords);
    words(5.0, phaseWords);
    SetSampledParamInfo(m_waveformID + 1, 0, m_steps, frequencyWords[0], frequencyWords[1], 0);
    SetSampledParamInfo(m_waveformID + 2, 0, m_steps, phaseWords[0], phaseWords[1], 0);
    m_stepLength = samples / m_steps < 1 ? 1 : samples / m_steps;
}

STDMETHODIMP CGenerator::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    auto* out = static_cast<IDTSoundBuffer*>(LockOutput(0));
    if (out == nullptr) {
        return ZtrGetErrorCode();
    }
    float* samples = nullptr;
    if (SUCCEEDED(out->GetBuffer(0, &samples)) && samples != nullptr && HasWaveform()) {
        const auto* frequencies =
            m_steps != 0 && m_waveform == kSinusoidal
                ? reinterpret_cast<const double*>(GetSampledParamValue(m_waveformID + 1))
                : nullptr;
        const auto* phases =
            frequencies != nullptr
                ? reinterpret_cast<const double*>(GetSampledParamValue(m_waveformID + 2))
                : nullptr;
        if (phases != nullptr) {
            GenerateSampledSine(frequencies, phases, m_steps, m_stepLength, m_period, m_phase,
                                samples, m_initData.dwMaxNumSamples);
        } else {
            Generate(m_waveform, m_values[m_waveform], m_period, m_phase, samples,
                     m_initData.dwMaxNumSamples);
        }
    }
    UnlockOutput(0);
    return S_OK;
}

STDMETHODIMP CGenerator::GetPrivateDataSize(DWORD* pdwSize) {
    if (pdwSize == nullptr) {
        return E_POINTER;
    }
    *pdwSize = kPrivateDataSize;
    return S_OK;
}

STDMETHODIMP CGenerator::SavePrivateData(void* pData) {
    if (pData == nullptr) {
        return E_POINTER;
    }
    auto* p = static_cast<BYTE*>(pData);
    ztr::le::StoreGuid(p, m_clsid);
    ztr::le::StoreU32(p + 16, kValuesPerWaveform);
    ztr::le::StoreU32(p + 20, kNumWaveforms);
    p += kPrivateHeaderSize;
    for (const auto& option : m_values) {
        for (double value : option) {
            ztr::le::StoreF64(p, value);
            p += 8;
        }
    }
    return S_OK;
}

STDMETHODIMP CGenerator::LoadPrivateData(DWORD dwSize, void* pData) {
    const auto* p = static_cast<const BYTE*>(pData);
    if (dwSize < kPrivateHeaderSize || p == nullptr) {
        PrintError("CGenerator::LoadPrivateData -- dwSize == %u: should be at least %u\n",
                   static_cast<unsigned>(dwSize), static_cast<unsigned>(kPrivateHeaderSize));
        return E_FAIL;
    }
    if (!(ztr::le::LoadGuid(p) == m_clsid)) {
        PrintError("CGenerator::LoadPrivateData -- clsid mismatch\n");
        return E_FAIL;
    }
    if (ztr::le::LoadU32(p + 16) != kValuesPerWaveform) {
        PrintError("CGenerator::LoadPrivateData -- wrong number of parameters, should be %u\n",
                   static_cast<unsigned>(kValuesPerWaveform));
        return E_FAIL;
    }
    if (ztr::le::LoadU32(p + 20) != kNumWaveforms) {
        PrintError("CGenerator::LoadPrivateData -- wrong number of options, should be %u\n",
                   static_cast<unsigned>(kNumWaveforms));
        return E_FAIL;
    }
    if (dwSize < kPrivateDataSize) {
        PrintError("CGenerator::LoadPrivateData -- size mismatch\n");
        return E_FAIL;
    }
    p += kPrivateHeaderSize;
    for (auto& option : m_values) {
        for (double& value : option) {
            value = ztr::le::LoadF64(p);
            p += 8;
        }
    }
    NotifyValueParams();
    return S_OK;
}

ZTR_DECLARED_VARIANT(SoundGenerator, CGenerator);
ZTR_DECLARED_VARIANT(SoundGeneratorExternalClock, CGenerator);
