// DSoundInput and DSoundInputExternalClock: capture into a ring of buffers of the chosen size and
// deliver one per wake-up, in order, or the newest on each tick of the clock input.
#include <string>

#include "capture_block.h"
#include "dsound_clsids.h"
#include "platform/sync.h"
#include "sound_format_block.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr UINT kInputDescription = 5;
constexpr DWORD kInputIcon = 22025;
constexpr int k25FpsOnwards = 2;
constexpr const char kInit[] = "CDSoundInput::Init -- ";

enum InputParam {
    kDevice = 0,
    kFrequency = 1,
    kNumBuffers = 3,
    kBits = 4,
    kChannels = 5,
    kBufferSize = 6
};

class CDSoundInput : public ztr::dsound::CCaptureBlock<CSoundFormatBlock> {
public:
    explicit CDSoundInput(const CLSID* pCLSID)
        : CCaptureBlock(pCLSID),
          m_externalClock(pCLSID != nullptr && *pCLSID == CLSID_DSoundInputExternalClock) {
        SetGuiFlags(ZTRGF_ABOUT_DIALOG);
        SetAboutDialogResourceID(kSoundAboutDialog);
        SetBlockDescription(kInputDescription);
        SetIconResourceID(0, kInputIcon);
        if (m_externalClock) {
            SetPassive();
            SetInputInfo(0, "Clock", CLSID_DTPeriodicClock, IID_IDTPeriodicClock,
                         ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION);
        } else {
            SetActiveEvent();
        }
        SetOutputInfo(0, "Output buffer", CLSID_DTSoundBuffer, IID_IDTSoundBuffer, -1, -1);
        SetParamInfo(kDevice, "Device", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
        m_devices.FillCombo(*this, kDevice);
        AddSamplingFrequencyParams(kFrequency);
        SetParamInfo(kNumBuffers, "Num buffers", nullptr, ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG);
        SetIntegerMin(kNumBuffers, 1);
        SetIntegerMax(kNumBuffers, 100);
        AddBitsPerSampleParam(kBits);
        AddNumChannelsParam(kChannels);
        if (!m_externalClock) {
            AddBufferSizeParams(kBufferSize, k25FpsOnwards);
        }
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        switch (ID) {
            case kDevice:
                pValue->value.i = m_devices.Index();
                return S_OK;
            case kNumBuffers:
                pValue->value.i = m_numBuffers;
                return S_OK;
            default:
                return CSoundFormatBlock::GetParam(ID, pValue);
        }
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        switch (ID) {
            case kDevice:
                return m_devices.Select(*this, pValue->value.i);
            case kNumBuffers:
                m_numBuffers = pValue->value.i;
                return S_OK;
            default:
                return CSoundFormatBlock::SetParam(ID, pValue);
        }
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
            !m_capture.Open(device->name, m_format, samples, static_cast<std::size_t>(m_numBuffers),
                            m_externalClock ? nullptr : m_wake, &why)) {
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

ZTR_COMPONENT(DSoundInput, CDSoundInput,
              {&CLSID_DSoundInput, "DSoundInput", "Kelvora", "2.2", "Sound.Input;Input.Sound",
               true});
ZTR_COMPONENT(DSoundInputExternalClock, CDSoundInput,
              {&CLSID_DSoundInputExternalClock, "DSoundInputExternalClock", "Kelvora", "2.2",
               "Sound.Input;Input.Sound", true});
