// The superseded DSoundInput: its own six parameters, a buffer size in milliseconds, and the
// capture started by its first pass; then one buffer per wake-up, read in turn.
#include <string>

#include "capture_block.h"
#include "dsound_clsids.h"
#include "platform/sync.h"
#include "sound_format_block.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr UINT kInputOldDescription = 8;
constexpr DWORD kInputOldIcon = 28006;

enum OldParam { kDevice, kBufferMs, kNumBuffers, kFrequency, kBits, kChannels };

class CDSoundInputOld : public ztr::dsound::CCaptureBlock<CZtrBlock> {
public:
    explicit CDSoundInputOld(const CLSID* pCLSID) : CCaptureBlock(pCLSID) {
        SetGuiFlags(ZTRGF_ABOUT_DIALOG);
        SetAboutDialogResourceID(kSoundAboutDialog);
        SetBlockDescription(kInputOldDescription);
        SetIconResourceID(0, kInputOldIcon);
        SetActiveEvent();
        SetOutputInfo(0, "Output buffer", CLSID_DTSoundBuffer, IID_IDTSoundBuffer, -1, -1);
        SetParamInfo(kDevice, "Device", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
        m_devices.FillCombo(*this, kDevice);
        AddOldCaptureParams(*this, kBufferMs);
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr || ID < kDevice || ID > kChannels) {
            return E_FAIL;
        }
        pValue->value.i = ID == kDevice ? m_devices.Index() : m_values[ID];
        return S_OK;
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr || ID < kDevice || ID > kChannels) {
            return E_FAIL;
        }
        if (ID == kDevice) {
            return m_devices.Select(*this, pValue->value.i);
        }
        m_values[ID] = pValue->value.i;
        return S_OK;
    }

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
            !m_capture.Open(device->name, m_format, samples,
                            static_cast<std::size_t>(m_values[kNumBuffers]), m_wake, &why)) {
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

ZTR_COMPONENT(DSoundInputOld, CDSoundInputOld,
              {&CLSID_DSoundInputOld, "DSoundInput", "Kelvora", "2.2", "Unsupported.Sound.Input",
               true});
