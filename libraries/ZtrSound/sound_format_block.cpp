#include "sound_format_block.h"

namespace {

constexpr DWORD kFramesPerSecond[] = {5, 10, 25, 30};
constexpr const char* kFrameRateLabels[] = {
    "5 fps (8820@44100Hz, 9600@48000Hz)", "10 fps (4410@44100Hz, 4800@48000Hz)",
    "25 fps (1764@44100Hz, 1920@48000Hz)", "30 fps (1470@44100Hz, 1600@48000Hz)"};
constexpr int kFrameRates = 4;
constexpr int k25Fps = 2;
constexpr int kCustomFrequencyPreset = 2;

}  // namespace

CSoundFormatBlock::CSoundFormatBlock(const CLSID* pCLSID) : CZtrBlock(pCLSID, 0, 0, 0) {}

void CSoundFormatBlock::AddSamplingFrequencyParams(int ID) {
    m_frequencyID = ID;
    m_customFrequencyID = ID + 1;
    SetParamInfo(ID, "Sampling frequency", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
    SetNumComboItems(ID, 3);
    SetComboItemLabel(ID, 0, "44100 Hz");
    SetComboItemLabel(ID, 1, "48000 Hz");
    SetComboItemLabel(ID, 2, "Custom... (use 'Custom sampl. frequency')");
    SetParamInfo(ID + 1, "Custom sampl. frequency", "Hz", ZTRP_INTEGER_PARAM,
                 ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG | ZTRP_DISABLED_FLAG);
    SetIntegerMin(ID + 1, 100);
    SetIntegerMax(ID + 1, 200000);
    m_frequencyPreset = 0;
    m_customFrequency = 44100;
}

void CSoundFormatBlock::AddBitsPerSampleParam(int ID) {
    m_bitsID = ID;
    SetParamInfo(ID, "Bits per sample", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
    SetNumComboItems(ID, 2);
    SetComboItemLabel(ID, 0, "8 bits");
    SetComboItemLabel(ID, 1, "16 bits");
    m_sixteenBits = 1;
}

void CSoundFormatBlock::AddInternalSizeParams(int presetID, int customID) {
    SetParamInfo(presetID, "Internal Buffer Size", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
    SetComboItemLabel(presetID, 0, "Same as external");
    for (int k = 1; k <= 10; ++k) {
        SetComboItemLabel(presetID, k, (std::to_string(1 << (k + 5)) + " samples").c_str());
    }
    SetComboItemLabel(presetID, kCustomInternalPreset, "Custom...");
    SetParamInfo(customID, "Custom internal buffer size", "samples", ZTRP_INTEGER_PARAM,
                 ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_DISABLED_FLAG);
    SetIntegerMin(customID, 1);
}

HRESULT CSoundFormatBlock::SetInternalSizePreset(int value, int customID, int& preset) {
    if (value < 0 || value > kCustomInternalPreset) {
        PrintSevereError("Unavailable buffer size\n");
        return E_FAIL;
    }
    preset = value;
    if (IsConnectedToManager()) {
        EnableParam(customID, value == kCustomInternalPreset ? TRUE : FALSE);
    }
    return S_OK;
}

DWORD CSoundFormatBlock::InternalSizeOf(int preset, int customSize) {
    return preset == kCustomInternalPreset ? static_cast<DWORD>(customSize)
           : preset > 0                    ? 1u << (preset + 5)
                                           : 0;
}

void CSoundFormatBlock::AddNumChannelsParam(int ID) {
    m_channelsID = ID;
    SetParamInfo(ID, "Num of channels", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
    SetNumComboItems(ID, 2);
    SetComboItemLabel(ID, 0, "Mono");
    SetComboItemLabel(ID, 1, "Stereo");
    m_stereo = 1;
}

void CSoundFormatBlock::AddBufferSizeParams(int ID, int firstRate) {
    m_bufferID = ID;
    m_customBufferID = ID + 1;
    m_firstRate = firstRate;
    SetParamInfo(ID, "Buffer size", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
    SetNumComboItems(ID, CustomBufferPreset() + 1);
    for (int k = firstRate; k < kFrameRates; ++k) {
        SetComboItemLabel(ID, k - firstRate, kFrameRateLabels[k]);
    }
    SetComboItemLabel(ID, CustomBufferPreset(), "Custom... (use 'Custom buffer size')");
    SetParamInfo(ID + 1, "Custom buffer size", "sample", ZTRP_INTEGER_PARAM,
                 ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_DISABLED_FLAG);
    SetIntegerMin(ID + 1, 1);
    m_bufferPreset = k25Fps - firstRate;
    m_customBufferSize = 1764;
}

int CSoundFormatBlock::CustomBufferPreset() const {
    return kFrameRates - m_firstRate;
}

DWORD CSoundFormatBlock::GetSamplingFrequency() const {
    switch (m_frequencyPreset) {
        case 0:
            return 44100;
        case 1:
            return 48000;
        case kCustomFrequencyPreset:
            return static_cast<DWORD>(m_customFrequency);
        default:
            return 0;
    }
}

DWORD CSoundFormatBlock::GetBufferSize(DWORD frequency) const {
    if (m_bufferPreset == CustomBufferPreset()) {
        return static_cast<DWORD>(m_customBufferSize);
    }
    if (m_bufferPreset < 0 || m_bufferPreset > CustomBufferPreset()) {
        return 0;
    }
    const DWORD divisor = kFramesPerSecond[m_bufferPreset + m_firstRate];
    return frequency % divisor == 0 ? frequency / divisor : 0;
}

DWORD CSoundFormatBlock::SamplesToMilliseconds(DWORD samples, DWORD frequency) {
    return samples / frequency * 1000 + samples % frequency * 1000 / frequency;
}

STDMETHODIMP CSoundFormatBlock::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr) {
        return E_FAIL;
    }
    int value = 0;
    if (ID == m_channelsID && ID >= 0) {
        value = m_stereo;
    } else if (ID == m_bitsID && ID >= 0) {
        value = m_sixteenBits;
    } else if (ID == m_frequencyID && ID >= 0) {
        value = m_frequencyPreset;
    } else if (ID == m_customFrequencyID && ID >= 0) {
        value = m_customFrequency;
    } else if (ID == m_bufferID && ID >= 0) {
        value = m_bufferPreset;
    } else if (ID == m_customBufferID && ID >= 0) {
        value = m_customBufferSize;
    } else {
        return E_FAIL;
    }
    pValue->value.i = value;
    return S_OK;
}

STDMETHODIMP CSoundFormatBlock::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr || ID < 0) {
        return E_FAIL;
    }
    const int value = pValue->value.i;
    if (ID == m_channelsID) {
        m_stereo = value;
    } else if (ID == m_bitsID) {
        m_sixteenBits = value;
    } else if (ID == m_frequencyID) {
        m_frequencyPreset = value;
        FollowPreset(m_customFrequencyID, value == kCustomFrequencyPreset);
    } else if (ID == m_customFrequencyID) {
        m_customFrequency = value;
    } else if (ID == m_bufferID) {
        m_bufferPreset = value;
        FollowPreset(m_customBufferID, value == CustomBufferPreset());
    } else if (ID == m_customBufferID) {
        m_customBufferSize = value;
    } else {
        return E_FAIL;
    }
    return S_OK;
}

void CSoundFormatBlock::FollowPreset(int customID, bool custom) {
    // A block being loaded from a patch is not connected yet: the editor reads the enabled
    // states when it connects.
    if (customID < 0 || !IsConnectedToManager()) {
        return;
    }
    EnableParam(customID, custom ? TRUE : FALSE);
    NotifyParamChange(customID);
}

void CUnsupportedBlock::OnConnectToManager() {
    PrintWarning("Using unsupported blocks: block \"%s\" is no longer supported\n", m_name.c_str());
}

DWORD ClockBufferSize(CZtrBlock& block, DWORD frequency, ULONGLONG periodMicroseconds,
                      const char* prefix) {
    const ULONGLONG t = static_cast<ULONGLONG>(frequency) * periodMicroseconds;
    ULONGLONG samples = t / 1000000 + (t % 1000000 >= 500000 ? 1 : 0);
    if (frequency == 0 || samples * 1000000 / frequency != periodMicroseconds ||
        samples > 0xFFFFFFFFull) {
        block.PrintError("%sUnable to compute the required buffer size\n", prefix);
        return 0;
    }
    if (periodMicroseconds % 1000 != 0) {
        block.PrintWarning(
            "%sThe clock period (%llu microsecs) is not an integer number of milliseconds.\nThe "
            "computed buffer size is not guaranteed to be exact\n",
            prefix, static_cast<unsigned long long>(periodMicroseconds));
    }
    return static_cast<DWORD>(samples);
}

void AddOldCaptureParams(CZtrBlock& block, int firstID) {
    const int bufferMs = firstID;
    const int numBuffers = firstID + 1;
    const int frequency = firstID + 2;
    const int bits = firstID + 3;
    const int channels = firstID + 4;
    block.SetParamInfo(bufferMs, "Buffer size", "ms", ZTRP_INTEGER_PARAM,
                       ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG);
    block.SetIntegerMin(bufferMs, 1);
    block.SetParamInfo(numBuffers, "Num buffers", nullptr, ZTRP_INTEGER_PARAM,
                       ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG);
    block.SetIntegerMin(numBuffers, 1);
    block.SetIntegerMax(numBuffers, 100);
    block.SetParamInfo(frequency, "Sampling frequency", "Hz", ZTRP_INTEGER_PARAM,
                       ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG);
    block.SetIntegerMin(frequency, 100);
    block.SetIntegerMax(frequency, 200000);
    block.SetParamInfo(bits, "Bits per sample", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
    block.SetComboItemLabel(bits, 0, "8 bits");
    block.SetComboItemLabel(bits, 1, "16 bits");
    block.SetParamInfo(channels, "Num of channels", nullptr, ZTRP_COMBO_PARAM,
                       ZTRP_DESIGNTIME_FLAG);
    block.SetComboItemLabel(channels, 0, "Mono");
    block.SetComboItemLabel(channels, 1, "Stereo");
}
