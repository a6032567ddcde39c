// FixedBufferWaveOutput: plays on a device it opens itself, through six buffers of its own.
// Buffer 0 is a silent spare the device plays whenever nothing else waits, so the device runs
// from Start to Stop; after such an underrun, playback resumes only once two new buffers are in
// hand, so that one late buffer does not make the next gap.
#include <deque>
#include <mutex>
#include <vector>

#include "fixed_buffer_block.h"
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

class CVirtualDeviceOutput : public CZtrDeclaredBlock<CVirtualDeviceOutput, CFixedBufferBlock> {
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

    explicit CVirtualDeviceOutput(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID, false) {
        m_devices.FillCombo(*this, kDevice);
    }

    ~CVirtualDeviceOutput() override { Done(); }

    HRESULT SetDevice(int value) {
        return ChooseDevice(*this, value, GetNumComboItems(kDevice), m_deviceIndex);
    }

    STDMETHOD(Init)() override {
        if (!ChosenDeviceThere(
                kDevice, "CVirtualDeviceOutput::Init -- Cannot play. No output device found!\n",
                "CVirtualDeviceOutput::Init -- Cannot play. The specified device is no longer "
                "available!\n")) {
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

    // A device found again at another index is taken without a word.
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        return LoadDeviceRecord(dwSize, pData, kDevice, false);
    }

private:
    bool OpenDevice() {
        if (!OpenRing(m_format, m_input.dwMaxNumSamples, kOutputBuffers)) {
            PrintError("CVirtualDeviceOutput::Init -- Failed to open wave device\n");
            return false;
        }
        return true;
    }

    // The device thread, with the buffer it has just played.
    void OnBufferDone(std::size_t played) override {
        if (m_stopping) {
            return;
        }
        {
            // With nothing else to play the device plays the spare's silence.
            std::lock_guard<std::mutex> lockB(m_readyLock);
            GiveQueued(m_ready, played, m_lastWritten);
        }
        if (played != kSpareBuffer) {
            std::lock_guard<std::mutex> lockA(m_freeLock);
            m_free.push_back(played);
        }
    }

    void ReleaseBuffers() override {
        std::lock_guard<std::mutex> lockB(m_readyLock);
        std::lock_guard<std::mutex> lockA(m_freeLock);
        m_pending.clear();
        m_ready.clear();
        m_free.clear();
    }

    ZTR_SOUNDBUFFER_INIT_DATA m_input{};
    WaveFormatRecord m_format{};
    std::mutex m_freeLock;  // lock A: the free and pending lists
    std::deque<std::size_t> m_free;
    std::deque<std::size_t> m_pending;
    std::mutex m_readyLock;  // lock B
    std::deque<std::size_t> m_ready;
    std::size_t m_lastWritten = kSpareBuffer;
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundFixedBufferWaveOutput, CVirtualDeviceOutput);
