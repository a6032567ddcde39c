// The superseded DSoundInput: its own six parameters, a buffer size in milliseconds, and the
// capture started by its first pass; then one buffer per wake-up, read in turn.
#include <string>

#include "capture_parts.h"
#include "device_choice.h"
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

class CDSoundInputOld : public CZtrBlock {
public:
    explicit CDSoundInputOld(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetGuiFlags(ZTRGF_ABOUT_DIALOG);
        SetAboutDialogResourceID(kSoundAboutDialog);
        SetBlockDescription(kInputOldDescription);
        SetIconResourceID(0, kInputOldIcon);
        SetActiveEvent();
        SetOutputInfo(0, "Output buffer", CLSID_DTSoundBuffer, IID_IDTSoundBuffer, -1, -1);
        SetParamInfo(kDevice, "Device", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
        m_devices.FillCombo(*this, kDevice);
        SetParamInfo(kBufferMs, "Buffer size", "ms", ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG);
        SetIntegerMin(kBufferMs, 1);
        SetParamInfo(kNumBuffers, "Num buffers", nullptr, ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG);
        SetIntegerMin(kNumBuffers, 1);
        SetIntegerMax(kNumBuffers, 100);
        SetParamInfo(kFrequency, "Sampling frequency", "Hz", ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG);
        SetIntegerMin(kFrequency, 100);
        SetIntegerMax(kFrequency, 200000);
        SetParamInfo(kBits, "Bits per sample", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
        SetComboItemLabel(kBits, 0, "8 bits");
        SetComboItemLabel(kBits, 1, "16 bits");
        SetParamInfo(kChannels, "Num of channels", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
        SetComboItemLabel(kChannels, 0, "Mono");
        SetComboItemLabel(kChannels, 1, "Stereo");
    }

    ~CDSoundInputOld() override { Done(); }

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

    STDMETHOD(Stop)() override {
        m_capture.Stop();
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_capture.Close();
        if (m_wake != nullptr) {
            CloseHandle(m_wake);
            m_wake = nullptr;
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
    ztr::dsound::DeviceChoice m_devices{true};
    // By parameter ID (the device's is not used): buffer ms, buffers, Hz, 16 bits, stereo.
    int m_values[kChannels + 1] = {0, 2000, 2, 44100, 1, 1};
    bool m_started = false;
    WaveFormatRecord m_format{};
    ZTR_SOUNDBUFFER_INIT_DATA m_initData{};
    HANDLE m_wake = nullptr;
    ztr::dsound::CaptureParts m_capture;
};

}  // namespace

ZTR_COMPONENT(DSoundInputOld, CDSoundInputOld,
              {&CLSID_DSoundInputOld, "DSoundInput", "Kelvora", "2.2", "Unsupported.Sound.Input",
               true});
