// AudioOutputDevice: a periodic clock at a frame rate, kept in step with an output device: the
// device ticks it after every buffer played, and a drift beyond 10 ms against the device's own
// count of samples shortens or lengthens the next polling period.
#include <mutex>
#include <string>

#include "device_record.h"
#include "sound_clsids.h"
#include "sound_declared.h"
#include "sound_output_server.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/sdk/component_table.h"

namespace {

constexpr DWORD kOutputClockIcon = 28055;
constexpr int kCustomRate = 4;
constexpr ULONGLONG kPresetPeriods[] = {200000, 100000, 40000, 33333};
constexpr int kDriftTolerance = 10;  // ms

enum ClockParam { kDevice, kFrameRate, kCustomPeriod };

class CAudioOutputClock : public CZtrDeclaredBlock<CAudioOutputClock, CSoundFormatBlock>,
                          public CSoundOutputClockServer {
public:
    static constexpr auto Declare() {
        using B = CAudioOutputClock;
        return ZtrDeclare<B>(
            SoundMeta(
                {.clsid = &CLSID_SoundAudioOutputDevice,
                 .name = "AudioOutputDevice",
                 .company = "Kelvora",
                 .version = "2.2",
                 .libraries = "Sound.Clock",
                 .icons = ZtrIcons<kOutputClockIcon>,
                 .description =
                     "Generates a periodic clock signal, basing on the clock of the output audio "
                     "device.\nRequires Zontara 2.3 or later.",
                 .execution = ZtrExecution::ActivePolling}),
            ZtrInputs<0>{}, ZtrOutputs<1>{{ClockOutput("Clock")}},
            ZtrParamList<B>(
                DeviceParam<B>(kDevice),
                ZtrParamDecl<B>(kFrameRate, "Frame rate", ZTRP_COMBO_PARAM, &B::m_rate,
                                ZTRP_DESIGNTIME_FLAG)
                    .Unit("fps")
                    .Options(ZtrLabels<"5 fps", "10 fps", "25 fps", "30 fps", "Use custom...">),
                ZtrParamDecl<B>(kCustomPeriod, "Custom frame rate", ZTRP_INTEGER_PARAM,
                                &B::m_customMs, ZTRP_DESIGNTIME_FLAG | ZTRP_DISABLED_FLAG)
                    .Unit("ms")
                    .Min(0)));
    }

    explicit CAudioOutputClock(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        for (int d = 0; d < CSoundOutputServer::GetNumDevices(); ++d) {
            SetComboItemLabel(kDevice, d, CSoundOutputServer::GetDeviceName(d).c_str());
        }
    }

    int Device() const { return m_device; }
    HRESULT SetDevice(int value) {
        return ChooseDevice(*this, value, CSoundOutputServer::GetNumDevices(), m_device);
    }

    HRESULT OnParamChanged(int ID) {
        if (ID == kFrameRate && IsConnectedToManager()) {
            EnableParam(kCustomPeriod, m_rate == kCustomRate ? TRUE : FALSE);
        }
        return S_OK;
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

ZTR_DECLARED_COMPONENT(SoundAudioOutputDevice, CAudioOutputClock);
