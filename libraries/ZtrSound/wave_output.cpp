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
#include "sound_declared.h"
#include "sound_output_server.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/generic_pins.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr DWORD kWaveOutputIcon = 22005;

enum OutputParam {
    kDevice,
    kBitsPerSample,
    kNumChannels,
    kLeftChannel,
    kRightChannel,
    kInternalSize
};

class CWaveOutput : public CZtrDeclaredBlock<CWaveOutput, CSoundFormatBlock>,
                    public CSoundOutputServer {
public:
    static constexpr auto Declare() {
        using B = CWaveOutput;
        constexpr DWORD kChannelFlags = kSoundDesignRun;
        constexpr auto kParams =
            ZtrParamList<B>(DeviceParam<B>(kDevice), BitsPerSampleParam<B>(kBitsPerSample),
                            NumChannelsParam<B>(kNumChannels),
                            ZtrParamDecl<B>(kLeftChannel, "Left channel index", ZTRP_INTEGER_PARAM,
                                            &B::m_left, kChannelFlags)
                                .Min(0),
                            ZtrParamDecl<B>(kRightChannel, "Right channel index",
                                            ZTRP_INTEGER_PARAM, &B::m_right, kChannelFlags)
                                .Min(0),
                            InternalSizeParams<B>(kInternalSize));
        constexpr ZtrInputs<1> kInputs{{SoundInput("Input buffer")}};
        return ZtrDeclareVariants(
            ZtrDeclare<B>(SoundMeta({.clsid = &CLSID_SoundWaveOutput,
                                     .name = "WaveOutput",
                                     .company = "Kelvora",
                                     .version = "2.2",
                                     .libraries = "Sound.Output;Output.Sound",
                                     .icons = ZtrIcons<kWaveOutputIcon>,
                                     .description = "WARNING: Internal buffer sizes other than "
                                                    "'same as external' are not supported.\n"
                                                    "Plays waveform audio on the specified "
                                                    "device using standard Windows' Multimedia "
                                                    "APIs.\n"
                                                    "Device - specifies the device to be used "
                                                    "among the installed ones.\n"
                                                    "Num buffers - specifies the number of "
                                                    "internal buffers used\n"
                                                    "Bits per sample - specifies the bits per "
                                                    "sample of the data sent to the audio "
                                                    "device\n"
                                                    "Num of channels - specifies whether to use "
                                                    "mono or stereo output\n"
                                                    "Left channel index - specifies which of the "
                                                    "input channels must be mapped to the left "
                                                    "output channel (or to the unique monophonic "
                                                    "channel)\n"
                                                    "Right channel index - idem for the right "
                                                    "output channel\n"
                                                    "Start immediately - plays immediately "
                                                    "incoming data, without waiting to fill all "
                                                    "internal buffers. Reduces delays, but may "
                                                    "cause clicks."}),
                          kInputs, ZtrOutputs<0>{}, kParams),
            ZtrDeclare<B>(
                SoundMeta({.clsid = &CLSID_SoundWaveOutputEx,
                           .name = "WaveOutputEx",
                           .company = "Kelvora",
                           .version = "2.2",
                           .libraries = "Unsupported.Sound.Output",
                           .icons = ZtrIcons<kWaveOutputIcon>,
                           .description =
                               "This block operates the same way as the WaveOutput block, except "
                               "that the auxiliary output BufferFree signals that a free buffer "
                               "is available."}),
                kInputs, ZtrOutputs<1>{{BangOutput("Buffer Free")}}, kParams));
    }

    explicit CWaveOutput(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID), m_ex(Variant() == 1) {
        for (int d = 0; d < GetNumDevices(); ++d) {
            SetComboItemLabel(kDevice, d, GetDeviceName(d).c_str());
        }
    }

    int Device() const { return m_device; }
    HRESULT SetDevice(int value) { return ChooseDevice(*this, value, GetNumDevices(), m_device); }

    HRESULT OnParamChanged(int ID) {
        if (ID == kNumChannels) {
            ShowChannelIndexes(kLeftChannel, kRightChannel);
        }
        return S_OK;
    }

    ~CWaveOutput() override { ReleaseQueue(); }

    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override;

    bool ZtrBufferCallback(int device, IDTSoundBuffer* buffer) override;
    void ZtrDeviceLost(int device, const std::string& text) override;

private:
    void LimitChannelParams(bool limited);
    void ReleaseQueue();
    bool AddToQueue(IDTSoundBuffer* input);

    const bool m_ex;
    int m_device = 0;
    int m_left = 0;
    int m_right = 1;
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
    const bool stereo = GetNumChannels() == 2;
    m_format = MakePcmFormat(stereo ? 2 : 1, m_input.dwSamplingFrequency, GetBitsPerSample());
    const DWORD size = GetInternalSize();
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
// The patch keeps running, its sound going nowhere; the user learns why it went quiet.
void CWaveOutput::ZtrDeviceLost(int /*device*/, const std::string& text) {
    PrintError("%s", text.c_str());
}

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

ZTR_DECLARED_VARIANT(SoundWaveOutput, CWaveOutput);
ZTR_DECLARED_VARIANT(SoundWaveOutputEx, CWaveOutput);
