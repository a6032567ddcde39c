#include "sound_format_block.h"

#include "zontara/sdk/declared_block.h"

namespace {

constexpr DWORD kFramesPerSecond[] = {5, 10, 25, 30};
constexpr int k25Fps = 2;
constexpr int kCustomFrequencyPreset = 2;
constexpr int kCustomInternalPreset = 11;

}  // namespace

CSoundFormatBlock::CSoundFormatBlock(const CLSID* pCLSID) : CZtrBlock(pCLSID, 0, 0, 0) {}

void CSoundFormatBlock::StartFrameRatesAt(int firstRate) {
    m_firstRate = firstRate;
    m_bufferPreset = k25Fps - firstRate;
}

void CSoundFormatBlock::SetFrequencyPreset(int id, int value) {
    m_frequencyPreset = value;
    FollowPreset(id + 1, value == kCustomFrequencyPreset);
}

void CSoundFormatBlock::SetBufferPreset(int id, int value) {
    m_bufferPreset = value;
    FollowPreset(id + 1, value == CustomBufferPreset());
}

HRESULT CSoundFormatBlock::SetInternalPreset(int id, int value) {
    if (value < 0 || value > kCustomInternalPreset) {
        PrintSevereError("Unavailable buffer size\n");
        return E_FAIL;
    }
    m_internalPreset = value;
    // The editor learns the enabled state when it next reads the parameters.
    if (IsConnectedToManager()) {
        EnableParam(id + 1, value == kCustomInternalPreset ? TRUE : FALSE);
    }
    return S_OK;
}

void CSoundFormatBlock::AddBufferSizeParams(int firstID) {
    ZtrDeclareParams(*this, BufferSizeParams<CSoundFormatBlock>(firstID));
    // A group built again starts from its defaults.
    m_bufferPreset = k25Fps - m_firstRate;
    m_customBufferSize = 1764;
}

HRESULT CSoundFormatBlock::SetBufferSizeParam(int firstID, int ID, int value) {
    if (ID == firstID) {
        SetBufferPreset(ID, value);
    } else if (ID == firstID + 1) {
        m_customBufferSize = value;
    } else {
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CSoundFormatBlock::GetBufferSizeParam(int firstID, int ID, int& value) const {
    if (ID != firstID && ID != firstID + 1) {
        return E_FAIL;
    }
    value = ID == firstID ? m_bufferPreset : m_customBufferSize;
    return S_OK;
}

DWORD CSoundFormatBlock::GetInternalSize() const {
    return m_internalPreset == kCustomInternalPreset ? static_cast<DWORD>(m_customInternalSize)
           : m_internalPreset > 0                    ? 1u << (m_internalPreset + 5)
                                                     : 0;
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

void CSoundFormatBlock::ShowChannelIndexes(int leftID, int rightID) {
    const bool stereo = GetNumChannels() == 2;
    SetParamLabel(leftID, stereo ? "Left channel index" : "Mono channel index");
    if (IsConnectedToManager()) {
        EnableParam(rightID, stereo ? TRUE : FALSE);
    }
}

void CSoundFormatBlock::FollowPreset(int customID, bool custom) {
    // A block being loaded from a patch is not connected yet: the editor reads the enabled
    // states when it connects.
    if (!IsConnectedToManager()) {
        return;
    }
    EnableParam(customID, custom ? TRUE : FALSE);
    NotifyParamChange(customID);
}

HRESULT ChooseDevice(CZtrBlock& block, int value, int count, int& device) {
    if (value < 0 || value >= count) {
        block.PrintSevereError("Unavailable device\n");
        return E_FAIL;
    }
    device = value;
    return S_OK;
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
