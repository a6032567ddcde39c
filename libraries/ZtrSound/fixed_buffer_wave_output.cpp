// FixedBufferWaveOutput: plays on a device it opens itself, through six buffers of its own.
// Buffer 0 is a silent spare the device plays whenever nothing else waits, so the device runs
// from Start to Stop; after such an underrun, playback resumes only once two new buffers are in
// hand, so that one late buffer does not make the next gap.
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "sound_clsids.h"
#include "sound_declared.h"
#include "virtual_device.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

using ztr::sound::kSpareBuffer;

constexpr DWORD kFixedOutputIcon = 28060;
constexpr std::size_t kOutputBuffers = 6;  // the spare and five regular buffers
constexpr std::size_t kRegularBuffers = kOutputBuffers - 1;
constexpr std::size_t kResumePair = 2;
constexpr int kDevice = 0;

class CVirtualDeviceOutput : public CZtrDeclaredBlock<CVirtualDeviceOutput> {
public:
    static constexpr auto Declare() {
        using B = CVirtualDeviceOutput;
        return ZtrDeclare<B>(SoundMeta({.clsid = &CLSID_SoundFixedBufferWaveOutput,
                                        .name = "FixedBufferWaveOutput",
                                        .company = "Kelvora",
                                        .version = "1.0",
                                        .libraries = "Sound.Output;Output.Sound",
                                        .icons = ZtrIcons<kFixedOutputIcon>,
                                        .description = "New versione of the WaveOutput block"}),
                             ZtrInputs<1>{{SoundInput("Input buffer")}}, ZtrOutputs<0>{},
                             ZtrParams<B, 1>{{DeviceParam<B>(kDevice)}});
    }

    explicit CVirtualDeviceOutput(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        m_devices.FillCombo(*this, kDevice);
    }

    ~CVirtualDeviceOutput() override { Done(); }

    int Device() const { return m_deviceIndex; }
    HRESULT SetDevice(int value) {
        return ChooseDevice(*this, value, GetNumComboItems(kDevice), m_deviceIndex);
    }

    STDMETHOD(Init)() override {
        if (GetNumComboItems(kDevice) == 0) {
            PrintSevereError(
                "CVirtualDeviceOutput::Init -- Cannot play. No output device found!\n");
            return E_FAIL;
        }
        if (m_deviceIndex >= m_devices.Count()) {
            PrintSevereError(
                "CVirtualDeviceOutput::Init -- Cannot play. The specified device is no longer "
                "available!\n");
            return E_FAIL;
        }
        const auto* input = static_cast<const ZTR_SOUNDBUFFER_INIT_DATA*>(GetInputInitData(0));
        if (input == nullptr) {
            return ZtrGetErrorCode();
        }
        m_input = *input;
        m_format = MakePcmFormat(static_cast<WORD>(m_input.dwNumChannels),
                                 m_input.dwSamplingFrequency, 16);
        return OpenDevice() ? S_OK : E_FAIL;
    }

    // Init only proved that the device opens; Start opens it for good.
    STDMETHOD(Check)() override {
        m_device.reset();
        return S_OK;
    }

    STDMETHOD(Start)() override {
        if (!OpenDevice()) {
            return E_FAIL;
        }
        m_stopping = false;
        {
            std::lock_guard<std::mutex> lockA(m_freeLock);
            m_free.clear();
            m_pending.clear();
            for (std::size_t b = 1; b < kOutputBuffers; ++b) {
                m_free.push_back(b);
            }
        }
        {
            std::lock_guard<std::mutex> lockB(m_readyLock);
            m_ready.clear();
            m_lastWritten = kSpareBuffer;
        }
        // The spare's silence starts the device.
        if (!m_device->Give(kSpareBuffer) || !m_device->Start()) {
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        std::size_t header = 0;
        {
            std::lock_guard<std::mutex> lockA(m_freeLock);
            if (m_free.empty()) {
                // Buffers held back for a resume that has not come are given up, unplayed.
                m_free.insert(m_free.end(), m_pending.begin(), m_pending.end());
                m_pending.clear();
            }
            if (m_free.empty()) {
                return S_OK;  // every buffer is with the device: this input is dropped
            }
            header = m_free.front();
        }
        auto* in = static_cast<IDTSoundBuffer*>(LockInput(0));
        if (in == nullptr) {
            PrintError("CVirtualDeviceOutput::Execute -- Failed to access input sound buffer\n");
            return E_FAIL;
        }
        for (WORD c = 0; c < m_format.nChannels; ++c) {
            in->ConvertToPCM(c, c, &m_format, m_device->Buffer(header));
        }
        UnlockInput(0);
        std::vector<std::size_t> toReady;
        {
            std::lock_guard<std::mutex> lockA(m_freeLock);
            const bool allWereFree = m_free.size() == kRegularBuffers;
            m_free.pop_front();
            if (!allWereFree && m_pending.empty()) {
                toReady.push_back(header);
            } else {
                // The device idles on its spare, or a resume pair is being built.
                m_pending.push_back(header);
                if (m_pending.size() == kResumePair) {
                    toReady.assign(m_pending.begin(), m_pending.end());
                    m_pending.clear();
                }
            }
        }
        if (!toReady.empty()) {
            std::lock_guard<std::mutex> lockB(m_readyLock);
            m_ready.insert(m_ready.end(), toReady.begin(), toReady.end());
        }
        return S_OK;
    }

    STDMETHOD(Stop)() override {
        m_stopping = true;
        if (m_device != nullptr) {
            m_device->Stop();
        }
        ReleaseBuffers();
        m_device.reset();
        return S_OK;
    }

    STDMETHOD(Done)() override {
        if (m_device != nullptr) {
            Stop();
        }
        return S_OK;
    }

    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override {
        return m_devices.GetPrivateDataSize(m_deviceIndex, pdwSize);
    }

    STDMETHOD(SavePrivateData)(void* pData) override {
        return m_devices.SavePrivateData(m_deviceIndex, m_clsid, pData);
    }

    // A device found again at another index is taken without a word.
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        bool moved = false;
        std::string stored;
        const HRESULT hr =
            m_devices.LoadPrivateData(dwSize, pData, m_clsid, m_deviceIndex, &moved, &stored);
        if (moved && IsConnectedToManager()) {
            NotifyParamChange(kDevice);
        }
        return hr;
    }

private:
    bool OpenDevice() {
        m_device = m_devices.Open(
            m_deviceIndex, m_format, m_input.dwMaxNumSamples, kOutputBuffers,
            [this](std::size_t b) { OnBufferDone(b); },
            [this] {
                PrintError("%s", m_devices.StoppedMessage(m_deviceIndex, *m_device).c_str());
            });
        if (m_device == nullptr) {
            PrintError("CVirtualDeviceOutput::Init -- Failed to open wave device\n");
            return false;
        }
        return true;
    }

    // The device thread, with the buffer it has just played.
    void OnBufferDone(std::size_t played) {
        if (m_stopping) {
            return;
        }
        {
            std::lock_guard<std::mutex> lockB(m_readyLock);
            if (!m_ready.empty()) {
                while (!m_ready.empty()) {
                    const std::size_t next = m_ready.front();
                    m_ready.pop_front();
                    if (!m_device->Give(next)) {
                        m_ready.push_back(next);
                        break;
                    }
                    m_lastWritten = next;
                }
            } else if (played == m_lastWritten) {
                m_device->Give(kSpareBuffer);  // nothing else to play: silence
                m_lastWritten = kSpareBuffer;
            }
        }
        if (played != kSpareBuffer) {
            std::lock_guard<std::mutex> lockA(m_freeLock);
            m_free.push_back(played);
        }
    }

    void ReleaseBuffers() {
        std::lock_guard<std::mutex> lockB(m_readyLock);
        std::lock_guard<std::mutex> lockA(m_freeLock);
        m_pending.clear();
        m_ready.clear();
        m_free.clear();
    }

    ztr::sound::VirtualDevices m_devices{false};
    int m_deviceIndex = 0;
    ZTR_SOUNDBUFFER_INIT_DATA m_input{};
    WaveFormatRecord m_format{};
    std::mutex m_freeLock;  // lock A: the free and pending lists
    std::deque<std::size_t> m_free;
    std::deque<std::size_t> m_pending;
    std::mutex m_readyLock;  // lock B
    std::deque<std::size_t> m_ready;
    std::size_t m_lastWritten = kSpareBuffer;
    std::atomic<bool> m_stopping{false};
    std::unique_ptr<ztr::audio::BufferRingDevice> m_device;
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundFixedBufferWaveOutput, CVirtualDeviceOutput);
