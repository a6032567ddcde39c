// DSoundInput and DSoundInputExternalClock: capture into a ring of buffers of the chosen size and
// deliver one per wake-up, in order, or the newest on each tick of the clock input.
#include <string>

#include "capture_block.h"
#include "dsound_clsids.h"
#include "platform/sync.h"
#include "sound_format_block.h"
#include "zontara/datatypes/clock_pins.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr DWORD kInputIcon = 22025;
constexpr int k25FpsOnwards = 2;
constexpr const char kInit[] = "CDSoundInput::Init -- ";
constexpr const char* kInputText =
    "Captures waveform audio from the specified device using DirectSound.\n"
    "Device - allows you to select the input device to be used, among the installed ones.\n"
    "BufferSize - specifies the size of the output buffer, in milliseconds.\n"
    "Num buffers- specifies the number of internal buffers used. 2 are enough for most cases. "
    "Increasing this number can reduce clicks, while not causing delays. Anyway, this leads to "
    "an higher memory usage, and may thus degrade the performance of the system.\n"
    "Sampling Frequency - specifies the sampling frequency at which to capture sound. Any value "
    "in the range [100Hz, 100.000Hz] may be specifyed. Anyway, some cards might support only the "
    "standard frequencies (44.100, 22.050, 11.025)\n"
    "Bits Per Sample - specifies the number of bits per sample to be used. Note that, "
    "indipendentely from this number, the output will always be converted to a double in the "
    "range [-1.0, +1.0]\n"
    "Num Channels - specifies the number of channels to use";

enum InputParam {
    kDevice = 0,
    kFrequency = 1,
    kNumBuffers = 3,
    kBits = 4,
    kChannels = 5,
    kBufferSize = 6
};

class CDSoundInput
    : public CZtrDeclaredBlock<CDSoundInput, ztr::dsound::CCaptureBlock<CSoundFormatBlock>> {
public:
    static constexpr auto Declare() {
        using B = CDSoundInput;
        constexpr ZtrOutputs<1> kOutputs{{SoundOutput("Output buffer")}};
        constexpr auto kFormat =
            ZtrParamList<B>(DeviceParam<B>(kDevice), SamplingFrequencyParams<B>(kFrequency),
                            ZtrParamDecl<B>(kNumBuffers, "Num buffers", ZTRP_INTEGER_PARAM,
                                            &B::m_numBuffers, ZTRP_DESIGNTIME_FLAG)
                                .Min(1)
                                .Max(100),
                            BitsPerSampleParam<B>(kBits), NumChannelsParam<B>(kChannels));
        constexpr ZtrBlockMeta kMeta = SoundMeta({.clsid = &CLSID_DSoundInput,
                                                  .name = "DSoundInput",
                                                  .company = "Kelvora",
                                                  .version = "2.2",
                                                  .libraries = "Sound.Input;Input.Sound",
                                                  .icons = ZtrIcons<kInputIcon>,
                                                  .description = kInputText});
        ZtrBlockMeta woken = kMeta;
        woken.execution = ZtrExecution::ActiveEvent;
        return ZtrDeclareVariants(
            ZtrDeclare<B>(
                woken, ZtrInputs<0>{}, kOutputs,
                ZtrParamList<B>(kFormat, BufferSizeParams<B, k25FpsOnwards>(kBufferSize))),
            ZtrDeclare<B>(
                ZtrVariantMeta(kMeta, &CLSID_DSoundInputExternalClock, "DSoundInputExternalClock"),
                ZtrInputs<1>{{ClockInput("Clock")}}, kOutputs, kFormat));
    }

    explicit CDSoundInput(const CLSID* pCLSID)
        : CZtrDeclaredBlock(pCLSID), m_externalClock(Variant() == 1) {
        StartFrameRatesAt(k25FpsOnwards);
        m_devices.FillCombo(*this, kDevice);
    }

    STDMETHOD(Init)() override {
        if (m_devices.Count() == 0) {
            PrintSevereError("%sCannot capture. No DirectSound device found!\n", kInit);
            return E_FAIL;
        }
        const DWORD frequency = GetSamplingFrequency();
        m_format = MakePcmFormat(static_cast<WORD>(GetNumChannels()), frequency,
                                 static_cast<WORD>(GetBitsPerSample()));
        DWORD samples = 0;
        if (m_externalClock) {
            const auto* clock =
                static_cast<const ZTR_PERIODICCLOCK_INIT_DATA*>(GetInputInitData(0));
            if (clock == nullptr) {
                PrintError("%sCannot access input init data (clock input)\n", kInit);
                return E_FAIL;
            }
            samples = ClockBufferSize(*this, frequency, clock->m_uPeriod, kInit);
            if (samples == 0 && (clock->m_uPeriod != 0 || frequency == 0)) {
                return E_FAIL;  // reported
            }
        } else {
            samples = GetBufferSize();
            if (m_wake == nullptr) {
                m_wake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
            }
            SetWakeEvent(m_wake);
            if (m_wake == nullptr || FAILED(ZtrGetErrorCode())) {
                PrintSevereError("%sFailed to Set Wake Event\n", kInit);
                return E_FAIL;
            }
        }
        if (samples == 0) {
            PrintError("%sInvalid buffer size\n", kInit);
            return E_FAIL;
        }
        m_initData = {m_format.nChannels, samples, frequency};
        SetOutputInitData(0, &m_initData);
        if (FAILED(ZtrGetErrorCode())) {
            PrintError("%sSetOutputInitData failed!\n", kInit);
            return E_FAIL;
        }
        const ztr::dsound::Device* device = m_devices.Selected();
        std::string why;
        if (device == nullptr ||
            !m_capture.Open(
                device->name, m_format, samples, static_cast<std::size_t>(m_numBuffers),
                m_externalClock ? nullptr : m_wake,
                [this](const std::string& message) { PrintError("%s", message.c_str()); }, &why)) {
            PrintError("%sFailed to create the IDirectSoundCapture object\n", kInit);
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Start)() override {
        if (!m_capture.IsOpen() || !m_capture.Start()) {
            PrintSevereError("Failed to start DirectSound capture buffer\n");
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        const std::uint8_t* part = m_externalClock ? m_capture.Newest() : m_capture.NextInOrder();
        if (part == nullptr) {
            return S_OK;  // nothing recorded yet
        }
        return ztr::dsound::DeliverPart(*this, m_format, part) ? S_OK : E_FAIL;
    }

private:
    const bool m_externalClock;
    int m_numBuffers = 2;
    WaveFormatRecord m_format{};
    ZTR_SOUNDBUFFER_INIT_DATA m_initData{};
};

}  // namespace

ZTR_DECLARED_VARIANT(DSoundInput, CDSoundInput);
ZTR_DECLARED_VARIANT(DSoundInputExternalClock, CDSoundInput);
