// WaveInputOld and WaveInputOldSync: the first generation of capture, kept for old patches. The
// block drives its capture device itself through a fixed ring of buffers and emits one buffer per
// Execute: WaveInputOld when its event says a buffer is filled, WaveInputOldSync on each tick of
// its "Sync-in" input, waiting for the next filled buffer.
#include <memory>
#include <string>

#include "device_record.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/period_ring.h"
#include "platform/sync.h"
#include "sound_clsids.h"
#include "sound_declared.h"
#include "sound_input_server.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr DWORD kWaveInputOldIcon = 28013;

enum OldInputParam { kDevice, kBufferMs, kNumBuffers, kFrequency, kBits, kChannels };

class CWaveInputOld : public CZtrDeclaredBlock<CWaveInputOld> {
public:
    static constexpr auto Declare() {
        using B = CWaveInputOld;
        constexpr ZtrOutputs<1> kOutputs{{SoundOutput("Output buffer")}};
        constexpr auto kParams =
            ZtrParamList<B>(DeviceParam<B>(kDevice), OldCaptureParams<B>(kBufferMs));
        constexpr ZtrBlockMeta kMeta = SoundMeta({.company = "Kelvora",
                                                  .version = "2.2",
                                                  .libraries = "Unsupported.Sound.Input",
                                                  .icons = ZtrIcons<kWaveInputOldIcon>,
                                                  .description = kWaveInputText});
        ZtrBlockMeta polled = ZtrVariantMeta(kMeta, &CLSID_SoundWaveInputOld, "WaveInputOld");
        polled.execution = ZtrExecution::ActiveEvent;
        return ZtrDeclareVariants(
            ZtrDeclare<B>(polled, ZtrInputs<0>{}, kOutputs, kParams),
            ZtrDeclare<B>(ZtrVariantMeta(kMeta, &CLSID_SoundWaveInputOldSync, "WaveInputOldSync"),
                          ZtrInputs<1>{{AnyInput("Sync-in")}}, kOutputs, kParams));
    }

    explicit CWaveInputOld(const CLSID* pCLSID)
        : CZtrDeclaredBlock(pCLSID), m_sync(Variant() == 1) {
        for (int d = 0; d < CSoundInputServer::GetNumDevices(); ++d) {
            SetComboItemLabel(kDevice, d, CSoundInputServer::GetDeviceName(d).c_str());
        }
    }

    int Device() const { return m_deviceIndex; }
    HRESULT SetDevice(int value) {
        return ChooseDevice(*this, value, CSoundInputServer::GetNumDevices(), m_deviceIndex);
    }
    int CaptureValue(int id) { return *Field(id); }
    void SetCaptureValue(int id, int value) { *Field(id) = value; }

    ~CWaveInputOld() override { Done(); }

    STDMETHOD(Init)() override {
        if (CSoundInputServer::GetNumDevices() == 0) {
            PrintSevereError("CWaveInputOld::Init -- Cannot capture. No input device found!\n");
            return E_FAIL;
        }
        const WORD channels = m_stereo != 0 ? 2 : 1;
        const auto frequency = static_cast<DWORD>(m_frequency);
        m_format = MakePcmFormat(channels, frequency, m_sixteenBits != 0 ? 16 : 8);
        const auto ms = static_cast<DWORD>(m_bufferMs);
        m_initData = {channels, ms / 1000 * frequency + ms % 1000 * frequency / 1000, frequency};
        SetOutputInitData(0, &m_initData);
        if (FAILED(ZtrGetErrorCode())) {
            PrintSevereError("Failed to initialize the output data.\n");
            return E_FAIL;
        }
        m_event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        if (!m_sync) {
            SetWakeEvent(m_event);
        }
        m_ring = std::make_unique<ztr::audio::PeriodRing>(
            static_cast<std::size_t>(m_numBuffers),
            static_cast<std::size_t>(m_initData.dwMaxNumSamples) * m_format.nBlockAlign);
        ztr::audio::OpenParams params;
        params.direction = ztr::audio::Direction::Capture;
        params.format = {channels, frequency, m_format.wBitsPerSample};
        params.periodFrames = m_initData.dwMaxNumSamples;
        params.ringPeriods = static_cast<unsigned>(m_numBuffers < 2 ? 2 : m_numBuffers);
        params.onFailure = [this] {
            PrintError("%s", ztr::audio::StoppedDeviceMessage(
                                 CSoundInputServer::GetDeviceName(m_deviceIndex), m_device->Error())
                                 .c_str());
        };
        m_device = ztr::audio::OpenDevice(
            CSoundInputServer::GetDeviceName(m_deviceIndex), params,
            [this](std::uint8_t* data, std::size_t) {
                if (m_ring->Put(data)) {
                    SetEvent(m_event);
                }
            },
            nullptr);
        if (m_device == nullptr) {
            PrintSevereError(
                "Cannot open the specified input device. May be it's used by another block?\n");
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Start)() override {
        m_ring->Reset();
        ResetEvent(m_event);
        if (!m_device->Start()) {
            PrintSevereError("Cannot start the audio input device.\n");
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        if (m_sync) {
            WaitForSingleObject(m_event, INFINITE);
        }
        const std::uint8_t* filled = m_ring->Oldest();
        if (filled == nullptr) {
            return S_OK;
        }
        auto* out = static_cast<IDTSoundBuffer*>(LockOutput(0));
        if (out != nullptr) {
            for (WORD c = 0; c < m_format.nChannels; ++c) {
                out->ConvertFromPCM(c, c, &m_format, const_cast<std::uint8_t*>(filled));
            }
            UnlockOutput(0);
        }
        // The next filled buffer follows at once.
        if (m_ring->Release() >= 1 && !m_sync) {
            SetEvent(m_event);
        }
        return S_OK;
    }

    STDMETHOD(Stop)() override {
        if (m_device != nullptr) {
            m_device->Stop();
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_device.reset();
        m_ring.reset();
        if (m_event != nullptr) {
            CloseHandle(m_event);
            m_event = nullptr;
        }
        return S_OK;
    }

    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override {
        return ztr::sound::GetDeviceRecordSize(pdwSize,
                                               CSoundInputServer::GetDeviceName(m_deviceIndex));
    }

    STDMETHOD(SavePrivateData)(void* pData) override {
        return ztr::sound::SaveDeviceRecord(pData, m_clsid,
                                            CSoundInputServer::GetDeviceName(m_deviceIndex));
    }

    // As the current capture blocks, without a word.
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        return ztr::sound::LoadDeviceRecordQuietly(*this, dwSize, pData, m_clsid, m_deviceIndex,
                                                   kDevice, CSoundInputServer::GetNumDevices(),
                                                   CSoundInputServer::GetDeviceName);
    }

private:
    int* Field(int ID) {
        int* fields[] = {&m_deviceIndex, &m_bufferMs,    &m_numBuffers,
                         &m_frequency,   &m_sixteenBits, &m_stereo};
        return fields[ID];
    }

    const bool m_sync;
    int m_deviceIndex = 0;
    int m_bufferMs = 2000;
    int m_numBuffers = 2;
    int m_frequency = 44100;
    int m_sixteenBits = 1;
    int m_stereo = 1;
    ZTR_SOUNDBUFFER_INIT_DATA m_initData{};
    WaveFormatRecord m_format{};
    HANDLE m_event = nullptr;
    std::unique_ptr<ztr::audio::PeriodRing> m_ring;
    std::unique_ptr<ztr::audio::Device> m_device;
};

}  // namespace

ZTR_DECLARED_VARIANT(SoundWaveInputOld, CWaveInputOld);
ZTR_DECLARED_VARIANT(SoundWaveInputOldSync, CWaveInputOld);
