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
#include "zontara/datatypes/generic_pins.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr DWORD kOutputIcon = 22024;
constexpr const char kOutputText[] =
    "Plays waveform audio on the specified device using Direct Sound.\n"
    "Device - specifies the device to be used among the installed ones.\n"
    "Cooperative Level - see the IDirecctSound::SetCooperativeLevel for details.\n"
    "Focus Type - see the IDirectSound::CreateSoundBuffer for details\n"
    "Num buffers - specifies the number of internal buffers used\n"
    "Bits per sample - specifies the bits per sample of the data sent to the audio device\n"
    "Num of channels - specifies whether to use mono or stereo output\n"
    "Left channel index - specifies which of the input channels must be mapped to the left "
    "output channel (or to the unique monophonic channel)\n"
    "Right channel index - idem for the right output channel\n"
    "Volume - output volume\n"
    "Pan - Left/Right balance\n"
    "Originaly Frequency - plays using the frequency specified in the input buffer\n"
    "Frequency - frequency to be used if the previous is FALSE\n"
    "Start immediately - plays immediately incoming data, without waiting to fill all internal "
    "buffers. Reduces delays, but may cause clicks.";
constexpr const char kOutputExText[] =
    "Same as DSoundOutput, excepts that it generates as output a command signaling that a new "
    "buffer can be provided to the block.";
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

class CDSoundOutput : public CZtrDeclaredBlock<CDSoundOutput> {
public:
    static constexpr auto Declare() {
        using B = CDSoundOutput;
        using P = ZtrParamDecl<B>;
        constexpr ZtrAccessors<&B::Value, &B::SetValue> kValue{};
        constexpr DWORD kLive = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
        constexpr auto kParams = ZtrParams<B, 14>{
            {DeviceParam<B>(kDevice),
             P(kCooperativeLevel, "Cooperative Level", ZTRP_COMBO_PARAM, kValue,
               ZTRP_DESIGNTIME_FLAG)
                 .Options(ZtrLabels<"Normal", "Priority", "Exclusive">),
             P(kFocus, "Focus type", ZTRP_COMBO_PARAM, kValue, ZTRP_DESIGNTIME_FLAG)
                 .Options(ZtrLabels<"Normal", "Global", "Sticky", "Global + Sticky">),
             P(kNumBuffers, "Num buffers", ZTRP_INTEGER_PARAM, kValue, ZTRP_DESIGNTIME_FLAG)
                 .Min(1)
                 .Max(100),
             P(kBits, "Bits per sample", ZTRP_COMBO_PARAM, kValue, ZTRP_DESIGNTIME_FLAG)
                 .Options(ZtrLabels<"8 bits", "16 bits">),
             P(kChannels, "Num of channels", ZTRP_COMBO_PARAM, kValue, ZTRP_DESIGNTIME_FLAG)
                 .Options(ZtrLabels<"Mono", "Stereo">),
             P(kLeft, "Left channel index", ZTRP_INTEGER_PARAM, kValue, kLive).Min(0),
             P(kRight, "Rightchannel index", ZTRP_INTEGER_PARAM, kValue, kLive).Min(0),
             P(kVolume, "Volume", ZTRP_INTEGER_PARAM, kValue, kLive)
                 .Unit("db/100")
                 .Min(-10000)
                 .Max(0),
             P(kPan, "Pan", ZTRP_INTEGER_PARAM, kValue, kLive)
                 .Unit("db/100")
                 .Min(-10000)
                 .Max(10000),
             P(kOriginalFrequency, "Original Frequency", ZTRP_BOOLEAN_PARAM, kValue, kLive),
             P(kFrequency, "Frequency", ZTRP_INTEGER_PARAM, kValue, kLive)
                 .Unit("Hz")
                 .Min(100)
                 .Max(200000),
             P(kStartImmediately, "Start immediately", ZTRP_BOOLEAN_PARAM, kValue,
               ZTRP_DESIGNTIME_FLAG),
             P(kStopCommand, "Stop", ZTRP_RUNTIME_FLAG)}};
        constexpr ZtrInputs<1> kInputs{{SoundInput("Input buffer")}};
        constexpr ZtrBlockMeta kMeta = SoundMeta({.clsid = &CLSID_DSoundOutput,
                                                  .name = "DSoundOutput",
                                                  .company = "Kelvora",
                                                  .version = "2.2",
                                                  .libraries = "Sound.Output;Output.Sound",
                                                  .icons = ZtrIcons<kOutputIcon>,
                                                  .description = kOutputText});
        ZtrBlockMeta bangs = ZtrVariantMeta(kMeta, &CLSID_DSoundOutputEx, "DSoundOutputEx");
        bangs.libraries = "Sound.Extras";
        bangs.description = kOutputExText;
        return ZtrDeclareVariants(
            ZtrDeclare<B>(kMeta, kInputs, ZtrOutputs<0>{}, kParams),
            ZtrDeclare<B>(bangs, kInputs, ZtrOutputs<1>{{BangOutput("Buffer Free")}}, kParams));
    }

    explicit CDSoundOutput(const CLSID* pCLSID)
        : CZtrDeclaredBlock(pCLSID), m_bangs(Variant() == 1) {
        m_devices.FillCombo(*this, kDevice);
    }

    ~CDSoundOutput() override { ReleaseDevice(); }

    int Device() const { return m_devices.Index(); }
    HRESULT SetDevice(int index) { return m_devices.Select(*this, index); }
    // The other parameters' values, the flags kept as 0 or 1.
    int Value(int id) const { return m_values[id]; }
    void SetValue(int id, int value) {
        const bool flag = id == kOriginalFrequency || id == kStartImmediately;
        m_values[id] = flag ? (value != 0 ? 1 : 0) : value;
    }

    HRESULT OnParamChanged(int ID) {
        switch (ID) {
            case kCooperativeLevel:
                if (IsConnectedToManager()) {
                    EnableParam(kBits, m_values[ID] != kNormal ? TRUE : FALSE);
                }
                break;
            case kChannels:
                if (IsConnectedToManager()) {
                    const bool stereo = m_values[ID] != 0;
                    SetParamLabel(kLeft, stereo ? "Left channel index" : "Mono channel index");
                    EnableParam(kRight, stereo ? TRUE : FALSE);
                }
                break;
            case kVolume:
            case kPan:
            case kOriginalFrequency:
            case kFrequency:
                ApplyPlayingParams();
                break;
            case kStopCommand:
                Rewind();
                break;
            default:
                break;
        }
        return S_OK;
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
        params.onFailure = [this, name = device->name] {
            PrintError("%s", ztr::audio::StoppedDeviceMessage(name, m_device->Error()).c_str());
        };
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

ZTR_DECLARED_VARIANT(DSoundOutput, CDSoundOutput);
ZTR_DECLARED_VARIANT(DSoundOutputEx, CDSoundOutput);
