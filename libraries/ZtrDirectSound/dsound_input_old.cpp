// The superseded DSoundInput: its own six parameters, a buffer size in milliseconds, and the
// capture started by its first pass; then one buffer per wake-up, read in turn.
#include <string>

#include "capture_block.h"
#include "dsound_clsids.h"
#include "platform/sync.h"
#include "sound_format_block.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr DWORD kInputOldIcon = 28006;

enum OldParam { kDevice, kBufferMs, kNumBuffers, kFrequency, kBits, kChannels };

class CDSoundInputOld
    : public CZtrDeclaredBlock<CDSoundInputOld, ztr::dsound::CCaptureBlock<CZtrBlock>> {
public:
    static constexpr auto Declare() {
        using B = CDSoundInputOld;
        return ZtrDeclare<B>(
            SoundMeta({.clsid = &CLSID_DSoundInputOld,
                       .name = "DSoundInput",
                       .company = "Kelvora",
                       .version = "2.2",
                       .libraries = "Unsupported.Sound.Input",
                       .icons = ZtrIcons<kInputOldIcon>,
                       .description =
                           "Captures waveform audio from the specified device using "
                           "DirectSound.\n"
                           "Device - allows you to select the input device to be used, among "
                           "the installed ones.\n"
                           "BufferSize - specifies the size of the output buffer, in "
                           "milliseconds.\n"
                           "Num buffers- specifies the number of internal buffers used. 2 are "
                           "enough for most cases. Increasing this number can reduce clicks, "
                           "while not causing delays. Anyway, this leads to an higher memory "
                           "usage, and may thus degrade the performance of the system.\n"
                           "Sampling Frequency - specifies the sampling frequency at which to "
                           "capture sound. Any value in the range [100Hz, 100.000Hz] may be "
                           "specifyed. Anyway, some cards might support only the standard "
                           "frequencies (44.100, 22.050, 11.025)\n"
                           "Bits Per Sample - specifies the number of bits per sample to be "
                           "used. Note that, indipendentely from this number, the output will "
                           "always be converted to a double in the range [-1.0, +1.0]\n"
                           "Num Channels - specifies the number of channels to use",
                       .execution = ZtrExecution::ActiveEvent}),
            ZtrInputs<0>{}, ZtrOutputs<1>{{SoundOutput("Output buffer")}},
            ZtrParamList<B>(DeviceParam<B>(kDevice), OldCaptureParams<B>(kBufferMs)));
    }

    explicit CDSoundInputOld(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        m_devices.FillCombo(*this, kDevice);
    }

    int CaptureValue(int id) const { return m_values[id]; }
    void SetCaptureValue(int id, int value) { m_values[id] = value; }

    STDMETHOD(Init)() override {
        if (m_devices.Count() == 0) {
            PrintSevereError(
                "CDSoundInputOld::Init -- Cannot capture. No DirectSound device found!\n");
            return E_FAIL;
        }
        const auto frequency = static_cast<DWORD>(m_values[kFrequency]);
        m_format = MakePcmFormat(m_values[kChannels] != 0 ? 2 : 1, frequency,
                                 m_values[kBits] != 0 ? 16 : 8);
        const DWORD samples = frequency * static_cast<DWORD>(m_values[kBufferMs]) / 1000;
        m_initData = {m_format.nChannels, samples, frequency};
        SetOutputInitData(0, &m_initData);
        if (FAILED(ZtrGetErrorCode())) {
            PrintSevereError("SetOutputInitData failed!\n");
            return E_FAIL;
        }
        if (m_wake == nullptr) {
            m_wake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        }
        const ztr::dsound::Device* device = m_devices.Selected();
        std::string why;
        if (device == nullptr || samples == 0 ||
            !m_capture.Open(
                device->name, m_format, samples, static_cast<std::size_t>(m_values[kNumBuffers]),
                m_wake, [this](const std::string& message) { PrintError("%s", message.c_str()); },
                &why)) {
            PrintSevereError(
                "CDSoundInputOld::Start -- Failed to create the IDirectSoundCapture object\n");
            return E_FAIL;
        }
        SetWakeEvent(m_wake);
        if (m_wake == nullptr || FAILED(ZtrGetErrorCode())) {
            PrintSevereError("Failed to Set Wake Event\n");
            return E_FAIL;
        }
        return S_OK;
    }

    // The first pass, woken at once, starts the capture.
    STDMETHOD(Start)() override {
        m_started = false;
        SetEvent(m_wake);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        if (!m_started) {
            m_started = true;
            if (!m_capture.IsOpen() || !m_capture.Start()) {
                PrintSevereError("Failed to start DirectSound capture buffer\n");
                return E_FAIL;
            }
            return S_OK;
        }
        const std::uint8_t* part = m_capture.NextInOrder();
        if (part == nullptr) {
            return S_OK;
        }
        return ztr::dsound::DeliverPart(*this, m_format, part) ? S_OK : E_FAIL;
    }

private:
    // By parameter ID (the device's is not used): buffer ms, buffers, Hz, 16 bits, stereo.
    int m_values[kChannels + 1] = {0, 2000, 2, 44100, 1, 1};
    bool m_started = false;
    WaveFormatRecord m_format{};
    ZTR_SOUNDBUFFER_INIT_DATA m_initData{};
};

}  // namespace

ZTR_DECLARED_COMPONENT(DSoundInputOld, CDSoundInputOld);
