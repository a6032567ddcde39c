// WaveOutput and WaveOutputEx: play the sound buffers of their input on an output device of the
// audio device layer. "Same as external" writes each input buffer to the device's queue; any
// other internal size keeps a queue of input copies here and lets the device pull buffers of its
// own size from it. WaveOutputEx also bangs after each input buffer.
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "device_record.h"
#include "sound_buffers.h"
#include "sound_clsids.h"
#include "sound_format_block.h"
#include "sound_output_server.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr UINT kWaveOutputDescription = 12;
constexpr UINT kWaveOutputExDescription = 14;
constexpr DWORD kWaveOutputIcon = 22005;

enum OutputParam {
    kDevice,
    kBitsPerSample,
    kNumChannels,
    kLeftChannel,
    kRightChannel,
    kInternalSize,
    kCustomInternalSize
};

class CWaveOutput : public CSoundFormatBlock, public CSoundOutputServer {
public:
    explicit CWaveOutput(const CLSID* pCLSID)
        : CSoundFormatBlock(pCLSID), m_ex(pCLSID != nullptr && *pCLSID == CLSID_SoundWaveOutputEx) {
        SetPassive();
        SetGuiFlags(ZTRGF_ABOUT_DIALOG);
        SetAboutDialogResourceID(kSoundAboutDialog);
        SetBlockDescription(m_ex ? kWaveOutputExDescription : kWaveOutputDescription);
        SetIconResourceID(0, kWaveOutputIcon);
        SetInputInfo(0, "Input buffer", CLSID_DTSoundBuffer, IID_IDTSoundBuffer,
                     ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION);
        if (m_ex) {
            SetOutputInfo(0, "Buffer Free", CLSID_DTBang, IID_IZontaraDatatype, -1, -1);
        }
        SetParamInfo(kDevice, "Device", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
        for (int d = 0; d < GetNumDevices(); ++d) {
            SetComboItemLabel(kDevice, d, GetDeviceName(d).c_str());
        }
        SetParamInfo(kBitsPerSample, "Bits per sample", nullptr, ZTRP_COMBO_PARAM,
                     ZTRP_DESIGNTIME_FLAG);
        SetComboItemLabel(kBitsPerSample, 0, "8 bits");
        SetComboItemLabel(kBitsPerSample, 1, "16 bits");
        SetParamInfo(kNumChannels, "Num of channels", nullptr, ZTRP_COMBO_PARAM,
                     ZTRP_DESIGNTIME_FLAG);
        SetComboItemLabel(kNumChannels, 0, "Mono");
        SetComboItemLabel(kNumChannels, 1, "Stereo");
        for (int ID : {kLeftChannel, kRightChannel}) {
            SetParamInfo(ID, ID == kLeftChannel ? "Left channel index" : "Right channel index",
                         nullptr, ZTRP_INTEGER_PARAM,
                         ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG | ZTRP_HASMIN_FLAG);
            SetIntegerMin(ID, 0);
        }
        AddInternalSizeParams(kInternalSize, kCustomInternalSize);
    }

    ~CWaveOutput() override { ReleaseQueue(); }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override;

    bool ZtrBufferCallback(int device, IDTSoundBuffer* buffer) override;

private:
    void LimitChannelParams(bool limited);
    void ReleaseQueue();
    bool AddToQueue(IDTSoundBuffer* input);

    const bool m_ex;
    int m_device = 0;
    int m_sixteenBits = 1;
    int m_stereo = 1;
    int m_left = 0;
    int m_right = 1;
    int m_sizePreset = 0;
    int m_customSize = 4096;
    DWORD m_deviceSamples = 0;
    ZTR_SOUNDBUFFER_INIT_DATA m_input{};
    WaveFormatRecord m_format{};
    bool m_open = false;
    // Shared with the device thread's pulls.
    std::mutex m_queueLock;
    std::deque<IDTSoundBuffer*> m_queue;
    std::vector<IDTSoundBuffer*> m_free;
    std::size_t m_queueLimit = 1;
    DWORD m_readPosition = 0;
    bool m_priming = true;
};

STDMETHODIMP CWaveOutput::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr) {
        return E_FAIL;
    }
    const int value = pValue->value.i;
    switch (ID) {
        case kDevice:
            if (value < 0 || value >= GetNumDevices()) {
                PrintSevereError("Unavailable device\n");
                return E_FAIL;
            }
            m_device = value;
            return S_OK;
        case kBitsPerSample:
            m_sixteenBits = value;
            return S_OK;
        case kNumChannels:
            m_stereo = value;
            SetParamLabel(kLeftChannel, value != 0 ? "Left channel index" : "Mono channel index");
            if (IsConnectedToManager()) {
                EnableParam(kRightChannel, value != 0 ? TRUE : FALSE);
            }
            return S_OK;
        case kLeftChannel:
            m_left = value;
            return S_OK;
        case kRightChannel:
            m_right = value;
            return S_OK;
        case kInternalSize:
            return SetInternalSizePreset(value, kCustomInternalSize, m_sizePreset);
        case kCustomInternalSize:
            m_customSize = value;
            return S_OK;
        default:
            return CSoundFormatBlock::SetParam(ID, pValue);
    }
}

STDMETHODIMP CWaveOutput::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr) {
        return E_FAIL;
    }
    const int values[] = {m_device, m_sixteenBits, m_stereo,    m_left,
                          m_right,  m_sizePreset,  m_customSize};
    if (ID < 0 || ID > kCustomInternalSize) {
        return CSoundFormatBlock::GetParam(ID, pValue);
    }
    pValue->value.i = values[ID];
    return S_OK;
}

void CWaveOutput::LimitChannelParams(bool limited) {
    for (int ID : {kLeftChannel, kRightChannel}) {
        SetIntegerMax(ID, static_cast<int>(m_input.dwNumChannels) - 1);
        const DWORD flags = GetParamFlags(ID);
        SetParamFlags(ID, limited ? flags | ZTRP_HASMAX_FLAG : flags & ~ZTRP_HASMAX_FLAG);
        if (IsConnectedToManager()) {
            NotifyParamChange(ID);
        }
    }
}

STDMETHODIMP CWaveOutput::Init() {
    if (GetNumDevices() == 0) {
        PrintSevereError("CWaveOutput::Init -- Cannot play. No output device found!\n");
        return E_FAIL;
    }
    const auto* input = static_cast<const ZTR_SOUNDBUFFER_INIT_DATA*>(GetInputInitData(0));
    if (input == nullptr) {
        return ZtrGetErrorCode();
    }
    m_input = *input;
    const bool stereo = m_stereo != 0;
    m_format =
        MakePcmFormat(stereo ? 2 : 1, m_input.dwSamplingFrequency, m_sixteenBits != 0 ? 16 : 8);
    const DWORD size = InternalSizeOf(m_sizePreset, m_customSize);
    m_deviceSamples = size == 0 ? m_input.dwMaxNumSamples : size;
    if (Open(m_device, m_format, m_deviceSamples) != kOk) {
        PrintSevereError(
            "Cannot open the specified output device. May be it's used by another block?\n");
        return E_FAIL;
    }
    m_open = true;
    const DWORD in = m_input.dwMaxNumSamples;
    m_queueLimit = m_deviceSamples == in  ? 1
                   : in < m_deviceSamples ? m_deviceSamples * 3 / in + 1
                                          : 5;
    const int lastChannel = static_cast<int>(m_input.dwNumChannels) - 1;
    if (m_left > lastChannel) {
        PrintWarning(stereo ? "The index of the left channel is bigger or equal than the number "
                              "of input channels\n"
                            : "The index of the channel is bigger or equal than the number of "
                              "input channels\n");
        m_left = lastChannel;
    }
    if (stereo && m_right > lastChannel) {
        PrintWarning(
            "The index of the right channel is bigger or equal than the number of input "
            "channels\n");
        m_right = lastChannel;
    }
    LimitChannelParams(true);
    return S_OK;
}

STDMETHODIMP CWaveOutput::Start() {
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_readPosition = 0;
        m_priming = true;
    }
    CSoundOutputServer::Start(m_device);  // a device that does not start plays nothing
    return S_OK;
}

bool CWaveOutput::AddToQueue(IDTSoundBuffer* input) {
    IDTSoundBuffer* copy = nullptr;
    if (!m_free.empty()) {
        copy = m_free.back();
        m_free.pop_back();
    } else {
        copy = ztr::sound::NewSoundBuffer(m_input);
    }
    if (copy == nullptr || FAILED(copy->CopyFrom(input))) {
        if (copy != nullptr) {
            m_free.push_back(copy);
        }
        return false;
    }
    m_queue.push_back(copy);
    return true;
}

STDMETHODIMP CWaveOutput::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    auto* input = static_cast<IDTSoundBuffer*>(LockInput(0));
    HRESULT hr = S_OK;
    if (input != nullptr) {
        if (m_deviceSamples == m_input.dwMaxNumSamples) {
            Write(m_device, input, static_cast<DWORD>(m_left), static_cast<DWORD>(m_right));
        } else {
            std::lock_guard<std::mutex> lock(m_queueLock);
            if (m_queue.size() >= m_queueLimit) {
                // The device falls behind: start again from the newest input, primed.
                m_free.insert(m_free.end(), m_queue.begin(), m_queue.end());
                m_queue.clear();
                m_readPosition = 0;
                m_priming = true;
            }
            if (!AddToQueue(input)) {
                PrintError(
                    "CWaveOutput::AddToList -- Failed to create the internal sound buffer\n");
                hr = E_FAIL;
            }
        }
        UnlockInput(0);
    }
    if (m_ex && hr == S_OK) {
        LockOutput(0);
        UnlockOutput(0);
    }
    return hr;
}

// On the device thread: a device buffer cut from the queued inputs, once enough are queued.
bool CWaveOutput::ZtrBufferCallback(int /*device*/, IDTSoundBuffer* buffer) {
    std::lock_guard<std::mutex> lock(m_queueLock);
    const DWORD in = m_input.dwMaxNumSamples;
    DWORD queued = in * static_cast<DWORD>(m_queue.size());
    queued -= m_readPosition <= queued ? m_readPosition : 0;
    const DWORD needed = m_priming ? 2 * in : m_deviceSamples;
    m_priming = false;
    if (queued < needed) {
        return false;
    }
    DWORD channels = 0;
    buffer->GetNumChannels(&channels);
    DWORD written = 0;
    while (written < m_deviceSamples) {
        IDTSoundBuffer* oldest = m_queue.front();
        DWORD oldestChannels = 0;
        oldest->GetNumChannels(&oldestChannels);
        const DWORD n = std::min(in - m_readPosition, m_deviceSamples - written);
        for (DWORD d = 0; d < channels; ++d) {
            const DWORD from = d >= 1 && d < oldestChannels ? static_cast<DWORD>(m_right)
                                                            : static_cast<DWORD>(m_left);
            float* source = nullptr;
            float* target = nullptr;
            if (SUCCEEDED(oldest->GetBuffer(from, &source)) &&
                SUCCEEDED(buffer->GetBuffer(d, &target))) {
                std::memcpy(target + written, source + m_readPosition, n * sizeof(float));
            }
        }
        written += n;
        m_readPosition += n;
        if (m_readPosition >= in) {
            m_readPosition = 0;
            m_free.push_back(oldest);
            m_queue.pop_front();
            if (m_queue.empty()) {
                buffer->SetInterval(written, m_deviceSamples, 0.0f);
                break;
            }
        }
    }
    return true;
}

void CWaveOutput::ReleaseQueue() {
    std::lock_guard<std::mutex> lock(m_queueLock);
    for (IDTSoundBuffer* buffer : m_queue) {
        ztr::sound::ReleaseSoundBuffer(buffer);
    }
    for (IDTSoundBuffer* buffer : m_free) {
        ztr::sound::ReleaseSoundBuffer(buffer);
    }
    m_queue.clear();
    m_free.clear();
}

STDMETHODIMP CWaveOutput::Stop() {
    CSoundOutputServer::Stop(m_device);
    ReleaseQueue();
    return S_OK;
}

STDMETHODIMP CWaveOutput::Done() {
    if (m_open) {
        Close(m_device);
        m_open = false;
    }
    LimitChannelParams(false);
    return S_OK;
}

STDMETHODIMP CWaveOutput::GetPrivateDataSize(DWORD* pdwSize) {
    return ztr::sound::GetDeviceRecordSize(pdwSize, GetDeviceName(m_device));
}

STDMETHODIMP CWaveOutput::SavePrivateData(void* pData) {
    return ztr::sound::SaveDeviceRecord(pData, m_clsid, GetDeviceName(m_device));
}

STDMETHODIMP CWaveOutput::LoadPrivateData(DWORD dwSize, void* pData) {
    return ztr::sound::LoadDeviceRecordQuietly(*this, dwSize, pData, m_clsid, m_device, kDevice,
                                               GetNumDevices(), GetDeviceName);
}

}  // namespace

ZTR_COMPONENT(SoundWaveOutput, CWaveOutput,
              {&CLSID_SoundWaveOutput, "WaveOutput", "Kelvora", "2.2", "Sound.Output;Output.Sound",
               true});
ZTR_COMPONENT(SoundWaveOutputEx, CWaveOutput,
              {&CLSID_SoundWaveOutputEx, "WaveOutputEx", "Kelvora", "2.2",
               "Unsupported.Sound.Output", true});
