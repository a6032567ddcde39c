// WaveInput and WaveInputExternalClock: bring sound from a capture device of the audio device
// layer into a patch. The server delivers device buffers on its clients thread; the block keeps
// copies in a queue and cuts output buffers from it in Execute. WaveInput wakes when a whole
// output buffer is there (or polls when device buffers are the longer); WaveInputExternalClock
// emits one buffer per tick of its clock, whose period sets the buffer size.
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "device_record.h"
#include "generator.h"
#include "platform/sync.h"
#include "sound_buffers.h"
#include "sound_clsids.h"
#include "sound_declared.h"
#include "sound_input_server.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr DWORD kWaveInputIcon = 22011;
constexpr DWORD kWaveInputExternalClockIcon = 28014;

enum InputParam {
    kDevice = 0,
    kRate = 1,
    kBits = 3,
    kChannels = 4,
    kInternalSize = 5,
    kBufferSize = 7
};

class CWaveInputBase : public CZtrDeclaredBlock<CWaveInputBase, CSoundFormatBlock>,
                       public CSoundInputServer {
public:
    static constexpr auto Declare() {
        using B = CWaveInputBase;
        constexpr ZtrOutputs<1> kOutputs{{SoundOutput("Output buffer")}};
        return ZtrDeclareVariants(
            ZtrDeclare<B>(
                SoundMeta({.clsid = &CLSID_SoundWaveInput,
                           .name = "WaveInput",
                           .company = "Kelvora",
                           .version = "2.2",
                           .libraries = "Sound.Input;Input.Sound",
                           .icons = ZtrIcons<kWaveInputIcon>,
                           .description = kWaveInputText,
                           .execution = ZtrExecution::ActiveEvent}),
                ZtrInputs<0>{}, kOutputs,
                ZtrParamList<B>(DeviceParam<B>(kDevice), SamplingFrequencyParams<B>(kRate),
                                BitsPerSampleParam<B>(kBits), NumChannelsParam<B>(kChannels),
                                InternalSizeParams<B>(kInternalSize),
                                BufferSizeParams<B>(kBufferSize))),
            ZtrDeclare<B>(
                SoundMeta({.clsid = &CLSID_SoundWaveInputExternalClock,
                           .name = "WaveInputExternalClock",
                           .company = "Kelvora",
                           .version = "2.2",
                           .libraries = "Sound.Input;Input.Sound",
                           .icons = ZtrIcons<kWaveInputExternalClockIcon>,
                           .description = kWaveInputText}),
                ZtrInputs<1>{{ClockInput("Clock")}}, kOutputs,
                ZtrParamList<B>(DeviceParam<B>(kDevice), SamplingFrequencyParams<B>(kRate),
                                BitsPerSampleParam<B>(kBits), NumChannelsParam<B>(kChannels),
                                InternalSizeParams<B>(kInternalSize))));
    }

    explicit CWaveInputBase(const CLSID* pCLSID)
        : CZtrDeclaredBlock(pCLSID), m_externalClock(Variant() == 1) {
        for (int d = 0; d < GetNumDevices(); ++d) {
            SetComboItemLabel(kDevice, d, GetDeviceName(d).c_str());
        }
    }

    int Device() const { return m_device; }
    HRESULT SetDevice(int value) { return ChooseDevice(*this, value, GetNumDevices(), m_device); }

    ~CWaveInputBase() override {
        ReleaseQueue();
        CloseWakeEvent();
    }

    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override;

    void ZtrDataCallback(int device, IDTSoundBuffer* buffer) override;
    void ZtrDeviceLost(int device, const std::string& text) override;

private:
    void ReleaseQueue();
    void CloseWakeEvent() {
        if (m_wakeEvent != nullptr) {
            CloseHandle(m_wakeEvent);
            m_wakeEvent = nullptr;
        }
    }
    void MakeWakeEvent() {
        CloseWakeEvent();
        m_wakeEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        SetWakeEvent(m_wakeEvent);
    }

    const bool m_externalClock;
    int m_device = 0;
    DWORD m_deviceSamples = 0;
    DWORD m_outputSamples = 0;
    bool m_open = false;
    ZTR_SOUNDBUFFER_INIT_DATA m_internal{};
    WaveFormatRecord m_format{};
    HANDLE m_wakeEvent = nullptr;
    // Shared with the clients thread's deliveries.
    std::mutex m_queueLock;
    std::deque<IDTSoundBuffer*> m_queue;
    ztr::sound::SoundBufferPool m_free;
    std::size_t m_queueLimit = 1;
    DWORD m_available = 0;
    DWORD m_readPosition = 0;
};

STDMETHODIMP CWaveInputBase::Init() {
    if (GetNumDevices() == 0) {
        PrintSevereError("CWaveInputBase::Init -- Cannot capture. No input device found!\n");
        return E_FAIL;
    }
    const DWORD channels = GetNumChannels();
    const DWORD frequency = GetSamplingFrequency();
    if (frequency == 0) {
        PrintError("CWaveInputBase::Init -- Invalid sampling frequency\n");
        return E_FAIL;
    }
    m_format = MakePcmFormat(static_cast<WORD>(channels), frequency,
                             static_cast<WORD>(GetBitsPerSample()));
    DWORD samples = 0;
    if (m_externalClock) {
        const auto* clock = static_cast<const ZTR_PERIODICCLOCK_INIT_DATA*>(GetInputInitData(0));
        if (clock == nullptr) {
            PrintError("CWaveInputBase::Init -- Cannot access input init data (clock input)\n");
            return E_FAIL;
        }
        samples = ClockBufferSize(*this, frequency, clock->m_uPeriod, "CWaveInputBase::Init -- ");
        if (samples == 0) {
            return E_FAIL;
        }
    } else {
        samples = GetBufferSize(frequency);
    }
    if (samples == 0) {
        PrintError("CWaveInputBase::Init -- Invalid buffer size\n");
        return E_FAIL;
    }
    ZTR_SOUNDBUFFER_INIT_DATA output = {channels, samples, frequency};
    SetOutputInitData(0, &output);
    if (FAILED(ZtrGetErrorCode())) {
        PrintError("CWaveInputBase::Init -- Failed to initialize the output data.\n");
        return E_FAIL;
    }
    m_outputSamples = samples;
    const DWORD internal = GetInternalSize();
    m_deviceSamples = InternalPreset() != 0 && internal != 0 ? internal : samples;
    m_queueLimit = 1;
    if (Open(m_device, m_format, m_deviceSamples) != kOk) {
        PrintError("Cannot open the specified input device. May be it's used by another block?\n");
        return E_FAIL;
    }
    m_open = true;
    if (!m_externalClock) {
        if (m_deviceSamples <= samples) {
            SetActiveEvent();
            MakeWakeEvent();
            if (m_deviceSamples < samples) {
                m_queueLimit = samples / m_deviceSamples + 3;
            }
        } else {
            SetActivePolling();
            SetPollingTime(SamplesToMilliseconds(samples, frequency));
            m_queueLimit = 3;
        }
    }
    m_internal = {channels, m_deviceSamples, frequency};
    m_readPosition = 0;
    m_available = 0;
    return S_OK;
}

STDMETHODIMP CWaveInputBase::Start() {
    if (m_wakeEvent != nullptr) {
        ResetEvent(m_wakeEvent);
    }
    CSoundInputServer::Start(m_device);  // a device that does not start gives no output
    return S_OK;
}

// The patch keeps running without sound from this block; the user learns why it went quiet.
void CWaveInputBase::ZtrDeviceLost(int /*device*/, const std::string& text) {
    PrintError("%s", text.c_str());
}

void CWaveInputBase::ZtrDataCallback(int /*device*/, IDTSoundBuffer* buffer) {
    std::lock_guard<std::mutex> lock(m_queueLock);
    bool dropped = false;
    if (m_queue.size() >= m_queueLimit) {
        m_free.Give(m_queue.front());
        m_queue.pop_front();
        PrintMessage("CWaveInputBase::ZtrDataCallback -- Loosing buffers\n");
        dropped = true;
    }
    IDTSoundBuffer* copy = m_free.Take(m_internal);
    if (copy == nullptr || FAILED(copy->CopyFrom(buffer))) {
        if (copy != nullptr) {
            m_free.Give(copy);
        }
        PrintError("CWaveInputBase::AddToList -- Failed to create the internal sound buffer\n");
        return;
    }
    m_queue.push_back(copy);
    if (!dropped) {
        m_available += m_deviceSamples;
    }
    if (m_deviceSamples <= m_outputSamples && m_available >= m_outputSamples &&
        m_wakeEvent != nullptr) {
        SetEvent(m_wakeEvent);
    }
}

STDMETHODIMP CWaveInputBase::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        if (m_available < m_outputSamples) {
            return S_OK;
        }
    }
    auto* out = static_cast<IDTSoundBuffer*>(LockOutput(0));
    if (out == nullptr) {
        return S_OK;
    }
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        DWORD written = 0;
        while (written < m_outputSamples && !m_queue.empty()) {
            const DWORD n = std::min(m_deviceSamples - m_readPosition, m_outputSamples - written);
            out->CopyIntervalFrom(written, m_readPosition, m_readPosition + n, m_queue.front());
            written += n;
            m_readPosition = (m_readPosition + n) % m_deviceSamples;
            if (m_readPosition == 0) {
                m_free.Give(m_queue.front());
                m_queue.pop_front();
            }
        }
        m_available -= m_outputSamples;
    }
    UnlockOutput(0);
    return S_OK;
}

void CWaveInputBase::ReleaseQueue() {
    std::lock_guard<std::mutex> lock(m_queueLock);
    for (IDTSoundBuffer* buffer : m_queue) {
        m_free.Give(buffer);
    }
    m_queue.clear();
    m_free.ReleaseAll();
    m_available = 0;
    m_readPosition = 0;
}

STDMETHODIMP CWaveInputBase::Stop() {
    CSoundInputServer::Stop(m_device);
    return S_OK;
}

STDMETHODIMP CWaveInputBase::Done() {
    if (m_open) {
        Close(m_device);
        m_open = false;
    }
    CloseWakeEvent();
    ReleaseQueue();
    return S_OK;
}

STDMETHODIMP CWaveInputBase::GetPrivateDataSize(DWORD* pdwSize) {
    return ztr::sound::GetDeviceRecordSize(pdwSize, GetDeviceName(m_device));
}

STDMETHODIMP CWaveInputBase::SavePrivateData(void* pData) {
    return ztr::sound::SaveDeviceRecord(pData, m_clsid, GetDeviceName(m_device));
}

STDMETHODIMP CWaveInputBase::LoadPrivateData(DWORD dwSize, void* pData) {
    return ztr::sound::LoadDeviceRecord(*this, "CWaveInputBase", dwSize, pData, m_clsid, m_device,
                                        kDevice, GetNumDevices(), GetDeviceName);
}

}  // namespace

ZTR_DECLARED_VARIANT(SoundWaveInput, CWaveInputBase);
ZTR_DECLARED_VARIANT(SoundWaveInputExternalClock, CWaveInputBase);
