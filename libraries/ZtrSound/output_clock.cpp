// AudioOutputDevice: a periodic clock at a frame rate, kept in step with an output device: the
// device ticks it after every buffer played, and a drift beyond 10 ms against the device's own
// count of samples shortens or lengthens the next polling period.
#include <mutex>
#include <string>

#include "device_record.h"
#include "sound_clsids.h"
#include "sound_format_block.h"
#include "sound_output_server.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/sdk/component_table.h"

namespace {

constexpr UINT kOutputClockDescription = 31;
constexpr DWORD kOutputClockIcon = 28055;
constexpr int kCustomRate = 4;
constexpr ULONGLONG kPresetPeriods[] = {200000, 100000, 40000, 33333};
constexpr int kDriftTolerance = 10;  // ms

enum ClockParam { kDevice, kFrameRate, kCustomPeriod };

class CAudioOutputClock : public CSoundFormatBlock, public CSoundOutputClockServer {
public:
    explicit CAudioOutputClock(const CLSID* pCLSID) : CSoundFormatBlock(pCLSID) {
        SetActivePolling();
        SetGuiFlags(ZTRGF_ABOUT_DIALOG);
        SetAboutDialogResourceID(kSoundAboutDialog);
        SetBlockDescription(kOutputClockDescription);
        SetIconResourceID(0, kOutputClockIcon);
        SetOutputInfo(0, "Clock", CLSID_DTPeriodicClock, IID_IDTPeriodicClock, -1, -1);
        SetParamInfo(kDevice, "Device", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
        for (int d = 0; d < CSoundOutputServer::GetNumDevices(); ++d) {
            SetComboItemLabel(kDevice, d, CSoundOutputServer::GetDeviceName(d).c_str());
        }
        SetParamInfo(kFrameRate, "Frame rate", "fps", ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
        const char* rates[] = {"5 fps", "10 fps", "25 fps", "30 fps", "Use custom..."};
        for (int k = 0; k < 5; ++k) {
            SetComboItemLabel(kFrameRate, k, rates[k]);
        }
        SetParamInfo(kCustomPeriod, "Custom frame rate", "ms", ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_DISABLED_FLAG);
        SetIntegerMin(kCustomPeriod, 0);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        const int value = pValue->value.i;
        switch (ID) {
            case kDevice:
                if (value < 0 || value >= CSoundOutputServer::GetNumDevices()) {
                    PrintSevereError("Unavailable device\n");
                    return E_FAIL;
                }
                m_device = value;
                return S_OK;
            case kFrameRate:
                m_rate = value;
                if (IsConnectedToManager()) {
                    EnableParam(kCustomPeriod, value == kCustomRate ? TRUE : FALSE);
                }
                return S_OK;
            case kCustomPeriod:
                m_customMs = value;
                return S_OK;
            default:
                return CSoundFormatBlock::SetParam(ID, pValue);
        }
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        if (ID >= kDevice && ID <= kCustomPeriod) {
            pValue->value.i = ID == kDevice ? m_device : ID == kFrameRate ? m_rate : m_customMs;
            return S_OK;
        }
        return CSoundFormatBlock::GetParam(ID, pValue);
    }

    STDMETHOD(Init)() override {
        ZTR_PERIODICCLOCK_INIT_DATA initData{};
        initData.m_uPeriod = m_rate >= 0 && m_rate < kCustomRate ? kPresetPeriods[m_rate]
                             : m_rate == kCustomRate ? static_cast<ULONGLONG>(m_customMs) * 1000
                                                     : 0;
        SetOutputInitData(0, &initData);
        m_periodMs = static_cast<DWORD>(initData.m_uPeriod / 1000);
        SetPollingTime(m_periodMs);
        return S_OK;
    }

    STDMETHOD(Start)() override {
        {
            std::lock_guard<std::mutex> lock(m_tickLock);
            m_ticks = 0;
            m_firstTick = 0;
            m_drift = 0;
            m_corrections = 0;
            m_deviceSamples = CSoundOutputServer::GetDeviceBufferSize(m_device);
            m_deviceRate = CSoundOutputServer::GetDeviceSamplingFrequency(m_device);
        }
        AddClock(m_device);
        return S_OK;
    }

    // On the device thread: how far the system clock has run ahead of the samples played.
    bool OnClockTick(int /*device*/, bool /*silence*/) override {
        const DWORD now = GetSystemTimeStamp();
        std::lock_guard<std::mutex> lock(m_tickLock);
        if (m_firstTick == 0) {
            m_firstTick = now;
            return true;
        }
        ++m_ticks;
        const ULONGLONG expected = m_deviceRate != 0 ? static_cast<ULONGLONG>(m_deviceSamples) *
                                                           m_ticks * 1000 / m_deviceRate
                                                     : static_cast<ULONGLONG>(m_periodMs) * m_ticks;
        m_drift =
            static_cast<int>(static_cast<DWORD>(now - m_firstTick) - static_cast<DWORD>(expected) -
                             static_cast<DWORD>(m_corrections));
        return true;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        LockOutput(0);
        UnlockOutput(0);
        std::lock_guard<std::mutex> lock(m_tickLock);
        if (m_drift < -kDriftTolerance || m_drift > kDriftTolerance) {
            int correction = m_drift > kDriftTolerance ? 1 : m_drift;
            if (static_cast<int>(m_periodMs) - correction <= 1) {
                correction = 0;
            }
            m_corrections += correction;
            SetPollingTime(static_cast<DWORD>(static_cast<int>(m_periodMs) - correction));
        } else {
            SetPollingTime(m_periodMs);
        }
        return S_OK;
    }

    STDMETHOD(Stop)() override {
        RemoveClock(m_device);
        return S_OK;
    }

    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override {
        return ztr::sound::GetDeviceRecordSize(pdwSize,
                                               CSoundOutputServer::GetDeviceName(m_device));
    }

    STDMETHOD(SavePrivateData)(void* pData) override {
        return ztr::sound::SaveDeviceRecord(pData, m_clsid,
                                            CSoundOutputServer::GetDeviceName(m_device));
    }

    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        return ztr::sound::LoadDeviceRecord(*this, "CAudioOutputClock", dwSize, pData, m_clsid,
                                            m_device, kDevice, CSoundOutputServer::GetNumDevices(),
                                            CSoundOutputServer::GetDeviceName);
    }

private:
    int m_device = 0;
    int m_rate = 0;
    int m_customMs = 40;
    DWORD m_periodMs = 0;
    std::mutex m_tickLock;
    DWORD m_ticks = 0;
    DWORD m_firstTick = 0;
    DWORD m_deviceSamples = 0;
    DWORD m_deviceRate = 0;
    int m_drift = 0;
    int m_corrections = 0;
};

}  // namespace

ZTR_COMPONENT(SoundAudioOutputDevice, CAudioOutputClock,
              {&CLSID_SoundAudioOutputDevice, "AudioOutputDevice", "Kelvora", "2.2", "Sound.Clock",
               true});
