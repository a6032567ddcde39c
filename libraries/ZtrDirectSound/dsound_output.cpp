// DSoundOutput and DSoundOutputEx: play each input buffer through a looping buffer of equal
// parts, written part after part once the device has played it, at a volume, balance and rate
// that follow the parameters while it plays. DSoundOutputEx bangs after every buffer written.
#include <memory>
#include <string>
#include <vector>

#include "device_choice.h"
#include "dsound_clsids.h"
#include "looping_play_buffer.h"
#include "platform/audio/audio_device.h"
#include "platform/sync.h"
#include "sound_format_block.h"
#include "wave_file.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr UINT kOutputDescription = 6;
constexpr UINT kOutputExDescription = 7;
constexpr DWORD kOutputIcon = 22024;
// However slow the rate, a device that plays on frees a part within twice the ring's length; one
// that has stopped must not hold the scheduler thread for ever.
constexpr DWORD kWaitMarginMs = 1000;

enum OutputParam {
    kDevice,
    kCooperativeLevel,
    kFocus,
    kNumBuffers,
    kBits,
    kChannels,
    kLeft,
    kRight,
    kVolume,
    kPan,
    kOriginalFrequency,
    kFrequency,
    kStartImmediately,
    kStopCommand
};
enum CooperativeLevel { kNormal, kPriority, kExclusive };

class CDSoundOutput : public CZtrBlock {
public:
    explicit CDSoundOutput(const CLSID* pCLSID)
        : CZtrBlock(pCLSID), m_bangs(pCLSID != nullptr && *pCLSID == CLSID_DSoundOutputEx) {
        SetGuiFlags(ZTRGF_ABOUT_DIALOG);
        SetAboutDialogResourceID(kSoundAboutDialog);
        SetBlockDescription(m_bangs ? kOutputExDescription : kOutputDescription);
        SetIconResourceID(0, kOutputIcon);
        SetPassive();
        SetInputInfo(0, "Input buffer", CLSID_DTSoundBuffer, IID_IDTSoundBuffer,
                     ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION);
        if (m_bangs) {
            SetOutputInfo(0, "Buffer Free", CLSID_DTBang, IID_IZontaraDatatype, -1, -1);
        }
        DeclareParams();
    }

    ~CDSoundOutput() override { ReleaseDevice(); }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr || ID < kDevice || ID > kStartImmediately) {
            return E_FAIL;
        }
        pValue->value.i = ID == kDevice ? m_devices.Index() : m_values[ID];
        return S_OK;
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        const int value = pValue->value.i;
        switch (ID) {
            case kDevice:
                return m_devices.Select(*this, value);
            case kCooperativeLevel:
                m_values[ID] = value;
                if (IsConnectedToManager()) {
                    EnableParam(kBits, value != kNormal ? TRUE : FALSE);
                }
                return S_OK;
            case kChannels:
                m_values[ID] = value;
                if (IsConnectedToManager()) {
                    SetParamLabel(kLeft, value != 0 ? "Left channel index" : "Mono channel index");
                    EnableParam(kRight, value != 0 ? TRUE : FALSE);
                }
                return S_OK;
            case kFocus:
            case kNumBuffers:
            case kBits:
            case kLeft:
            case kRight:
                m_values[ID] = value;
                return S_OK;
            case kVolume:
            case kPan:
            case kOriginalFrequency:
            case kFrequency:
                m_values[ID] = ID == kOriginalFrequency ? (value != 0 ? 1 : 0) : value;
                ApplyPlayingParams();
                return S_OK;
            case kStartImmediately:
                m_values[ID] = value != 0 ? 1 : 0;
                return S_OK;
            case kStopCommand:
                Rewind();
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(Init)() override {
        if (m_devices.Count() == 0) {
            PrintSevereError(
                "CDSoundOutput::Init -- Cannot play. No DirectSound output device found!\n");
            return E_FAIL;
        }
        const auto* input = static_cast<const ZTR_SOUNDBUFFER_INIT_DATA*>(GetInputInitData(0));
        if (input == nullptr) {
            const HRESULT hr = ZtrGetErrorCode();
            return FAILED(hr) ? hr : E_FAIL;
        }
        m_input = *input;
        WORD bits = m_values[kBits] != 0 ? 16 : 8;
        if (m_values[kCooperativeLevel] == kNormal && bits == 16) {
            PrintWarning("Cooperative Level Normal: using 8 bits per sample instead of 16.\n");
            bits = 8;
        }
        const bool stereo = m_values[kChannels] != 0;
        m_format = MakePcmFormat(stereo ? 2 : 1, m_input.dwSamplingFrequency, bits);
        FitChannelIndices(stereo);
        if (!OpenDevice()) {
            return E_FAIL;  // reported
        }
        ApplyPlayingParams();
        return S_OK;
    }

    STDMETHOD(Start)() override {
        Restart();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        if (m_buffer == nullptr) {
            return E_FAIL;
        }
        if (WaitForSingleObject(m_events[m_current], WaitBoundMs()) != WAIT_OBJECT_0) {
            PrintError(
                "CDSoundOutput::Execute -- The device has not played its buffer in time: the "
                "input buffer is dropped\n");
            return E_FAIL;
        }
        auto* in = static_cast<IDTSoundBuffer*>(LockInput(0));
        if (in == nullptr) {
            SetEvent(m_events[m_current]);  // the part stays free
            PrintError("CDSoundOutput::Execute -- Failed to access the input buffer\n");
            return E_FAIL;
        }
        {
            std::lock_guard<std::mutex> guard(m_buffer->Lock());
            std::uint8_t* part = m_buffer->Part(m_current);
            in->ConvertToPCM(static_cast<DWORD>(m_values[kLeft]), 0, &m_format, part);
            if (m_format.nChannels == 2) {
                in->ConvertToPCM(static_cast<DWORD>(m_values[kRight]), 1, &m_format, part);
            }
        }
        UnlockInput(0);
        if (!m_playing) {
            ++m_count;
            if (m_values[kStartImmediately] != 0 ||
                m_count >= static_cast<int>(m_buffer->Parts())) {
                m_playing = true;
                if (!m_device->Start()) {
                    PrintSevereError("Playing of DirectSound buffer failed\n");
                    return E_FAIL;
                }
            }
        }
        m_current = (m_current + 1) % m_buffer->Parts();
        if (m_bangs) {
            LockOutput(0);
            UnlockOutput(0);
        }
        return S_OK;
    }

    STDMETHOD(Stop)() override {
        if (m_device != nullptr && m_playing) {
            m_device->Stop();
        }
        if (m_buffer != nullptr) {
            m_buffer->Rewind();
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        ReleaseDevice();
        const int top = static_cast<int>(m_input.dwNumChannels) - 1;
        for (int id : {kLeft, kRight}) {
            SetIntegerMax(id, top);
            SetParamFlags(id, GetParamFlags(id) & ~static_cast<DWORD>(ZTRP_HASMAX_FLAG));
            if (IsConnectedToManager()) {
                NotifyParamChange(id);
            }
        }
        return S_OK;
    }

    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override {
        return m_devices.GetPrivateDataSize(pdwSize);
    }
    STDMETHOD(SavePrivateData)(void* pData) override {
        return m_devices.SavePrivateData(m_clsid, pData);
    }
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        return m_devices.LoadPrivateData(*this, kDevice, m_clsid, dwSize, pData);
    }

private:
    void DeclareParams() {
        SetParamInfo(kDevice, "Device", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
        m_devices.FillCombo(*this, kDevice);
        Combo(kCooperativeLevel, "Cooperative Level", {"Normal", "Priority", "Exclusive"});
        Combo(kFocus, "Focus type", {"Normal", "Global", "Sticky", "Global + Sticky"});
        Integer(kNumBuffers, "Num buffers", nullptr, ZTRP_DESIGNTIME_FLAG, 1, 100);
        Combo(kBits, "Bits per sample", {"8 bits", "16 bits"});
        Combo(kChannels, "Num of channels", {"Mono", "Stereo"});
        const DWORD live = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
        SetParamInfo(kLeft, "Left channel index", nullptr, ZTRP_INTEGER_PARAM,
                     live | ZTRP_HASMIN_FLAG);
        SetIntegerMin(kLeft, 0);
        SetParamInfo(kRight, "Rightchannel index", nullptr, ZTRP_INTEGER_PARAM,
                     live | ZTRP_HASMIN_FLAG);
        SetIntegerMin(kRight, 0);
        Integer(kVolume, "Volume", "db/100", live, -10000, 0);
        Integer(kPan, "Pan", "db/100", live, -10000, 10000);
        SetParamInfo(kOriginalFrequency, "Original Frequency", nullptr, ZTRP_BOOLEAN_PARAM, live);
        Integer(kFrequency, "Frequency", "Hz", live, 100, 200000);
        SetParamInfo(kStartImmediately, "Start immediately", nullptr, ZTRP_BOOLEAN_PARAM,
                     ZTRP_DESIGNTIME_FLAG);
        SetParamInfo(kStopCommand, "Stop", nullptr, ZTRP_COMMAND_PARAM, ZTRP_RUNTIME_FLAG);
    }

    void Combo(int ID, LPCSTR name, std::initializer_list<LPCSTR> items) {
        SetParamInfo(ID, name, nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
        SetNumComboItems(ID, static_cast<int>(items.size()));
        int index = 0;
        for (LPCSTR item : items) {
            SetComboItemLabel(ID, index++, item);
        }
    }

    void Integer(int ID, LPCSTR name, LPCSTR unit, DWORD flags, int min, int max) {
        SetParamInfo(ID, name, unit, ZTRP_INTEGER_PARAM,
                     flags | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG);
        SetIntegerMin(ID, min);
        SetIntegerMax(ID, max);
    }

    // Indices past the input's channels play its last channel; both parameters learn the maximum.
    void FitChannelIndices(bool stereo) {
        const int top = static_cast<int>(m_input.dwNumChannels) - 1;
        if (m_values[kLeft] > top) {
            PrintWarning(stereo ? "The index of the left channel is bigger or equal than the "
                                  "number of input channels\n"
                                : "The index of the channel is bigger or equal than the number "
                                  "of input channels\n");
            m_values[kLeft] = top;
        }
        if (stereo && m_values[kRight] > top) {
            PrintWarning(
                "The index of the right channel is bigger or equal than the number of input "
                "channels\n");
            m_values[kRight] = top;
        }
        for (int id : {kLeft, kRight}) {
            SetIntegerMax(id, top);
            SetParamFlags(id, GetParamFlags(id) | ZTRP_HASMAX_FLAG);
            if (IsConnectedToManager()) {
                NotifyParamChange(id);
            }
        }
    }

    bool OpenDevice() {
        ReleaseDevice();
        const std::size_t parts = static_cast<std::size_t>(m_values[kNumBuffers]);
        const std::size_t samples = m_input.dwMaxNumSamples;
        const ztr::dsound::Device* device = m_devices.Selected();
        if (device == nullptr || parts == 0 || samples == 0) {
            PrintSevereError("CDSoundOutput::Start -- Failed to create the IDirectSound object\n");
            return false;
        }
        for (std::size_t p = 0; p < parts; ++p) {
            m_events.push_back(CreateEvent(nullptr, FALSE, TRUE, nullptr));
            if (m_events.back() == nullptr) {
                m_events.pop_back();
                PrintSevereError("Failed to create notification event\n");
                return false;
            }
        }
        const ztr::audio::PcmFormat format{m_format.nChannels, m_format.nSamplesPerSec,
                                           m_format.wBitsPerSample};
        m_buffer = std::make_unique<ztr::dsound::LoopingPlayBuffer>(
            format, parts, samples, [this](std::size_t part) { SetEvent(m_events[part]); });
        ztr::audio::OpenParams params;
        params.direction = ztr::audio::Direction::Playback;
        params.format = format;
        params.periodFrames = static_cast<unsigned>(samples);
        ztr::dsound::LoopingPlayBuffer* buffer = m_buffer.get();
        std::string why;
        m_device = ztr::audio::OpenDevice(
            device->name, params,
            [buffer](std::uint8_t* data, std::size_t frames) { buffer->Render(data, frames); },
            &why);
        if (m_device == nullptr) {
            PrintSevereError("CDSoundOutput::Start -- Failed to create the IDirectSound object\n");
            return false;
        }
        return true;
    }

    void ApplyPlayingParams() {
        if (m_buffer == nullptr) {
            return;
        }
        m_buffer->SetVolume(m_values[kVolume]);
        m_buffer->SetPan(m_values[kPan]);
        m_buffer->SetRate(
            m_values[kOriginalFrequency] != 0 ? 0u : static_cast<unsigned>(m_values[kFrequency]));
    }

    // The longest a part may take to be played, twice over, plus a margin.
    DWORD WaitBoundMs() const {
        const unsigned rate = m_values[kOriginalFrequency] != 0
                                  ? m_format.nSamplesPerSec
                                  : static_cast<unsigned>(m_values[kFrequency]);
        const unsigned long long ringMs =
            1000ull * m_buffer->Parts() * m_input.dwMaxNumSamples / (rate != 0 ? rate : 1);
        return static_cast<DWORD>(kWaitMarginMs + 2 * ringMs);
    }

    // The state right after Start: nothing playing, from part 0 and frame 0, every part free.
    void Restart() {
        m_current = 0;
        m_playing = false;
        m_count = 0;
        for (HANDLE event : m_events) {
            SetEvent(event);
        }
    }

    void Rewind() {
        if (m_device != nullptr && m_playing) {
            m_device->Stop();
        }
        if (m_buffer != nullptr) {
            m_buffer->Rewind();
        }
        Restart();
    }

    void ReleaseDevice() {
        m_device.reset();
        m_buffer.reset();
        for (HANDLE event : m_events) {
            CloseHandle(event);
        }
        m_events.clear();
        m_playing = false;
    }

    const bool m_bangs;
    ztr::dsound::DeviceChoice m_devices{false};
    // By parameter ID (the device's is not used).
    int m_values[kStartImmediately + 1] = {0, kPriority, 0, 2, 1, 1, 0, 1, 0, 0, 1, 44100, 0};
    ZTR_SOUNDBUFFER_INIT_DATA m_input{1, 0, 44100};
    WaveFormatRecord m_format{};
    std::vector<HANDLE> m_events;
    std::unique_ptr<ztr::dsound::LoopingPlayBuffer> m_buffer;
    std::unique_ptr<ztr::audio::Device> m_device;
    std::size_t m_current = 0;
    bool m_playing = false;
    int m_count = 0;
};

}  // namespace

ZTR_COMPONENT(DSoundOutput, CDSoundOutput,
              {&CLSID_DSoundOutput, "DSoundOutput", "Kelvora", "2.2", "Sound.Output;Output.Sound",
               true});
ZTR_COMPONENT(DSoundOutputEx, CDSoundOutput,
              {&CLSID_DSoundOutputEx, "DSoundOutputEx", "Kelvora", "2.2", "Sound.Extras", true});
