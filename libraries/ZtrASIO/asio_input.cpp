// ASIOInput: every input channel of the process's driver, cut into sound buffers of the chosen
// size. The driver's thread appends each half-buffer to the buffer being filled (CaptureCB) and
// wakes the block; Execute hands out one completed buffer per pass and wakes itself again while
// more wait. A driver that stops for good wakes it once more: the block reports that and produces
// nothing after it.
#include <algorithm>
#include <atomic>
#include <string>

#include "asio_clsids.h"
#include "asio_host.h"
#include "driver_wrapper.h"
#include "platform/sync.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/assertion.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"

namespace {

enum InputParam { kDriver, kUnits, kBufferSize, kFrequency };

class CASIOInput : public CZtrDeclaredBlock<CASIOInput>, public CSoundBufferPool {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CASIOInput, 0, 1, 4>(
            {.clsid = &CLSID_ASIOInput,
             .name = "ASIOInput",
             .company = "Kelvora",
             .version = "1.0",
             .libraries = "Sound.Input;Input.Sound",
             .icons = ZtrIcons<kAsioInputIcon>,
             .description = "ASIO input",
             .execution = ZtrExecution::ActiveEvent,
             .guiFlags = ZTRGF_ABOUT_DIALOG,
             .aboutDialog = kAsioAboutDialog},
            {}, ZtrOutputs<1>{{SoundOutput("Output buffer")}},
            ZtrParams<CASIOInput, 4>{{
                {kDriver, "Driver", ZTRP_COMBO_PARAM, &CASIOInput::m_driver, ZTRP_DESIGNTIME_FLAG},
                ZtrParamDecl<CASIOInput>(kUnits, "Buffer size units", ZTRP_COMBO_PARAM,
                                         &CASIOInput::m_unit, ZTRP_DESIGNTIME_FLAG)
                    .Options(ZtrLabels<"samples", "milliseconds">),
                ZtrParamDecl<CASIOInput>(kBufferSize, "Buffer size", ZTRP_INTEGER_PARAM,
                                         &CASIOInput::m_shownSize, ZTRP_DESIGNTIME_FLAG)
                    .Unit("samples")
                    .Min(1),
                ZtrParamDecl<CASIOInput>(kFrequency, "Sampling frequency", ZTRP_INTEGER_PARAM,
                                         &CASIOInput::m_frequency, ZTRP_DESIGNTIME_FLAG)
                    .Unit("Hz")
                    .Min(100)
                    .Max(200000),
            }});
    }

    explicit CASIOInput(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        SetMaxNumInstances(1);
        int item = 0;
        for (const std::string& name : ztr::asio::DriverNames()) {
            SetComboItemLabel(kDriver, item++, name.c_str());
        }
        KeepSizesInStep();
    }

    ~CASIOInput() override { Done(); }

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;

    static void CaptureCB(void* userData, long channels, long samples, float** data);

private:
    void KeepSizesInStep();
    void Capture(long channels, long samples, float** data);

    int m_driver = 0;
    int m_unit = 0;
    int m_shownSize = 1024;
    int m_samples = 1024;
    int m_milliseconds = 0;
    int m_frequency = 44100;
    ZTR_SOUNDBUFFER_INIT_DATA m_output{};
    CASIODriverWrapper* m_wrapper = nullptr;
    HANDLE m_wakeEvent = nullptr;
    std::atomic<bool> m_started{false};
};

// The size in the unit not shown follows the one shown, at the current frequency.
void CASIOInput::KeepSizesInStep() {
    if (m_frequency <= 0) {
        return;
    }
    if (m_unit == 0) {
        m_milliseconds = static_cast<int>(static_cast<long long>(m_samples) * 1000 / m_frequency);
    } else {
        m_samples = static_cast<int>(static_cast<long long>(m_milliseconds) * m_frequency / 1000);
    }
    m_shownSize = m_unit != 0 ? m_milliseconds : m_samples;
}

HRESULT CASIOInput::OnParamChanged(int ID) {
    switch (ID) {
        case kUnits:
            SetParamUnit(kBufferSize, m_unit != 0 ? "ms" : "samples");
            if (IsConnectedToManager()) {
                NotifyParamChange(kBufferSize);
            }
            m_shownSize = m_unit != 0 ? m_milliseconds : m_samples;
            return S_OK;
        case kBufferSize:
            (m_unit == 0 ? m_samples : m_milliseconds) = m_shownSize;
            KeepSizesInStep();
            return S_OK;
        case kFrequency:
            KeepSizesInStep();
            return S_OK;
        default:
            return S_OK;
    }
}

STDMETHODIMP CASIOInput::Init() {
    if (m_samples <= 0) {
        PrintError("CASIOInput::Init -- Invalid buffer size\n");
        return E_FAIL;
    }
    std::string error;
    bool rateDiffers = false;
    m_wrapper = AcquireDriverWrapper(m_driver, m_frequency, nullptr, &error, &rateDiffers);
    if (m_wrapper == nullptr) {
        PrintSevereError("%s", error.c_str());
        return E_FAIL;
    }
    if (rateDiffers) {
        PrintError("ASIO has already been initialized with a different sampling frequency\n");
        return E_FAIL;
    }
    CASIODriverWrapper::SetCaptureCallback(&CASIOInput::CaptureCB, this);
    m_output.dwNumChannels = static_cast<DWORD>(CASIODriverWrapper::GetNumInputs());
    m_output.dwMaxNumSamples = static_cast<DWORD>(m_samples);
    m_output.dwSamplingFrequency = static_cast<DWORD>(m_frequency);
    SetOutputInitData(0, &m_output);
    m_wakeEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    if (m_wakeEvent == nullptr) {
        PrintError("Failed to create the wake-up event\n");
        return E_FAIL;
    }
    SetWakeEvent(m_wakeEvent);
    CPoolLock lock(*this);
    SetMaximum(MaximumFor(CASIODriverWrapper::GetBufferSize(), m_output.dwMaxNumSamples));
    SetFormat(&m_output);
    Allocate();
    NextInputBuffer();
    return S_OK;
}

void CASIOInput::CaptureCB(void* userData, long channels, long samples, float** data) {
    ZTR_BLOCK_CHECK(userData != nullptr, "CASIOInput::CaptureCB - NULL user data\n");
    if (userData != nullptr) {
        static_cast<CASIOInput*>(userData)->Capture(channels, samples, data);
    }
}

// On the driver's thread.
void CASIOInput::Capture(long channels, long samples, float** data) {
    if (!m_started) {
        return;
    }
    {
        CPoolLock lock(*this);
        if (static_cast<int>(ReadyCount()) >= Maximum() - 2) {
            Flush();  // the blocks downstream fell behind: what waits is dropped
        }
        const auto total = static_cast<DWORD>(samples);
        const DWORD size = m_output.dwMaxNumSamples;
        DWORD k = 0;
        while (k < total && m_current != nullptr) {
            const DWORD d = std::min(total - k, size - m_position);
            for (long i = 0; i < channels; ++i) {
                float* channel = nullptr;
                if (SUCCEEDED(m_current->GetBuffer(static_cast<DWORD>(i), &channel))) {
                    std::copy(data[i] + k, data[i] + k + d, channel + m_position);
                }
            }
            m_position += d;
            if (m_position >= size) {
                NextInputBuffer();
            }
            k += d;
        }
    }
    SetEvent(m_wakeEvent);
}

STDMETHODIMP CASIOInput::Start() {
    if (CASIODriverWrapper::IsDriverLost()) {
        PrintError("%s", CASIODriverWrapper::LossText().c_str());
        return E_FAIL;
    }
    {
        CPoolLock lock(*this);
        Flush();
        NextInputBuffer();
    }
    m_started = true;
    m_wrapper->Start();
    return S_OK;
}

STDMETHODIMP CASIOInput::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    // The stream has ended; a part-filled buffer or those waiting would only be a stutter.
    if (CASIODriverWrapper::IsDriverLost()) {
        if (CASIODriverWrapper::TakeLossReport()) {
            PrintError("%s", CASIODriverWrapper::LossText().c_str());
        }
        return S_OK;
    }
    IDTSoundBuffer* ready = nullptr;
    {
        CPoolLock lock(*this);
        ready = PopReady();
    }
    HRESULT hr = S_OK;
    if (ready != nullptr) {
        auto* output = static_cast<IDTSoundBuffer*>(LockOutput(0));
        if (output == nullptr) {
            hr = E_FAIL;
        } else {
            output->CopyFrom(ready);
            UnlockOutput(0);
        }
    }
    CPoolLock lock(*this);
    if (ready != nullptr) {
        ReturnFree(ready);
    }
    if (ReadyCount() > 0) {
        SetEvent(m_wakeEvent);
    }
    return hr;
}

STDMETHODIMP CASIOInput::Stop() {
    // The engine stops every block of a start that failed, this one too when its own Start
    // refused: only a start it made is taken back from the driver's count.
    if (m_started.exchange(false)) {
        m_wrapper->Stop();
    }
    CPoolLock lock(*this);
    NextInputBuffer();
    Flush();
    return S_OK;
}

STDMETHODIMP CASIOInput::Done() {
    if (m_wrapper != nullptr) {
        CASIODriverWrapper::SetCaptureCallback(nullptr, nullptr);
        ReleaseDriverWrapper(m_wrapper);
        m_wrapper = nullptr;
    }
    if (m_wakeEvent != nullptr) {
        SetWakeEvent(nullptr);
        CloseHandle(m_wakeEvent);
        m_wakeEvent = nullptr;
    }
    Clear();
    return S_OK;
}

}  // namespace

ZTR_DECLARED_COMPONENT(ASIOInput, CASIOInput);
