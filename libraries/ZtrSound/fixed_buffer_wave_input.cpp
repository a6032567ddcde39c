// FixedBufferWaveInput: captures from a device it opens itself, through four buffers of its own
// given to the device in turn, and emits one buffer per pass. Buffer 0 is a spare the device
// records into whenever the block has fallen behind: what it records is dropped, so the device
// never stops and the block catches up on the buffers it already holds.
#include <deque>
#include <mutex>

#include "fixed_buffer_block.h"
#include "platform/sync.h"
#include "sound_clsids.h"
#include "sound_declared.h"
#include "virtual_device.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/component_table.h"

namespace {

using ztr::sound::kSpareBuffer;

constexpr DWORD kFixedInputIcon = 28059;
constexpr std::size_t kInputBuffers = 4;  // the spare and three regular buffers
constexpr std::size_t kRegularBuffers = kInputBuffers - 1;

enum FixedInputParam { kDevice, kUnit, kSize, kFrequency };
enum SizeUnit { kSamples, kMilliseconds };

class CVirtualDeviceInput : public CZtrDeclaredBlock<CVirtualDeviceInput, CFixedBufferBlock> {
public:
    static constexpr auto Declare() {
        using B = CVirtualDeviceInput;
        using P = ZtrParamDecl<B>;
        return ZtrDeclare<B>(
            SoundMeta({.clsid = &CLSID_SoundFixedBufferWaveInput,
                       .name = "FixedBufferWaveInput",
                       .company = "Kelvora",
                       .version = "1.0",
                       .libraries = "Sound.Input;Input.Sound",
                       .icons = ZtrIcons<kFixedInputIcon>,
                       .description = "New version of the WaveInput block.",
                       .execution = ZtrExecution::ActiveEvent}),
            ZtrInputs<0>{}, ZtrOutputs<1>{{SoundOutput("Output buffer")}},
            ZtrParams<B, 4>{
                {DeviceParam<B>(kDevice),
                 P(kUnit, "Buffer size units", ZTRP_COMBO_PARAM, &B::m_unit, ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"samples", "milliseconds">),
                 P(kSize, "Buffer size", ZTRP_INTEGER_PARAM, ZtrAccessors<&B::Size, &B::SetSize>{},
                   ZTRP_DESIGNTIME_FLAG)
                     .Unit("samples")
                     .Min(1),
                 P(kFrequency, "Sampling frequency", ZTRP_INTEGER_PARAM, &B::m_frequency,
                   ZTRP_DESIGNTIME_FLAG)
                     .Unit("Hz")
                     .Min(100)
                     .Max(200000)}});
    }

    explicit CVirtualDeviceInput(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID, true) {
        m_devices.FillCombo(*this, kDevice);
    }

    ~CVirtualDeviceInput() override { Done(); }

    HRESULT SetDevice(int value) {
        if (value < 0 || value >= GetNumComboItems(kDevice)) {
            PrintError("CVirtualDeviceInput::SetParam -- Unavailable device\n");
            return E_FAIL;
        }
        m_deviceIndex = value;
        return S_OK;
    }

    HRESULT OnParamChanged(int ID) {
        if (ID == kUnit) {
            SetParamUnit(kSize, m_unit == kMilliseconds ? "ms" : "samples");
            if (IsConnectedToManager()) {
                NotifyParamChange(kSize);
            }
        } else if (ID == kFrequency) {
            UpdateOtherSize();
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        if (!ChosenDeviceThere(
                kDevice,
                "CVirtualDeviceInput::Init -- Cannot capture. No input sound device found!\n",
                "CVirtualDeviceInput::Init -- Cannot capture. The selected device is no longer "
                "available!\n")) {
            return E_FAIL;
        }
        ztr::sound::WaveDeviceCaps caps;
        if (m_devices.Caps(m_deviceIndex, &caps) != MMSYSERR_NOERROR) {
            PrintSevereError(
                "CVirtualDeviceInput::Init -- Cannot capture. Failed to get device "
                "capabilities!\n");
            return E_FAIL;
        }
        if (m_wake == nullptr) {
            m_wake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
            if (m_wake == nullptr) {
                PrintError("CVirtualDeviceInput::Init -- Failed to create the wakeup event\n");
                return E_FAIL;
            }
        }
        SetWakeEvent(m_wake);
        m_initData = {caps.channels, static_cast<DWORD>(m_sizeSamples),
                      static_cast<DWORD>(m_frequency)};
        SetOutputInitData(0, &m_initData);
        m_format = MakePcmFormat(caps.channels, static_cast<DWORD>(m_frequency), 16);
        if (!OpenDevice()) {
            PrintError("CVirtualDeviceInput::Init -- Failed to open Wave device\n");
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Start)() override {
        if (!OpenDevice()) {
            PrintError("CVirtualDeviceInput::Start -- Failed to open Wave device\n");
            return E_FAIL;
        }
        ResetEvent(m_wake);
        m_stopping = false;
        {
            std::lock_guard<std::mutex> lockA(m_freeLock);
            m_free.clear();
            for (std::size_t b = kSpareBuffer; b < kInputBuffers; ++b) {
                if (!m_device->Give(b)) {
                    PrintError("CVirtualDeviceInput::Start -- Failed to add buffer\n");
                    return E_FAIL;
                }
                m_lastGiven = b;
            }
        }
        if (!m_device->Start()) {
            PrintError("CVirtualDeviceInput::Init -- Failed to start Wave device\n");
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        std::size_t filled = 0;
        {
            std::lock_guard<std::mutex> lockB(m_filledLock);
            if (m_filled.empty()) {
                return S_OK;
            }
            filled = m_filled.front();
            m_filled.pop_front();
        }
        auto* out = static_cast<IDTSoundBuffer*>(LockOutput(0));
        if (out == nullptr) {
            PrintError("CVirtualDeviceInput::Execute -- Failed to access output buffer\n");
            std::lock_guard<std::mutex> lockA(m_freeLock);
            m_free.push_back(filled);
            return E_FAIL;
        }
        for (WORD c = 0; c < m_format.nChannels; ++c) {
            out->ConvertFromPCM(c, c, &m_format, m_device->Buffer(filled));
        }
        UnlockOutput(0);
        {
            std::lock_guard<std::mutex> lockA(m_freeLock);
            m_free.push_back(filled);
        }
        // The next filled buffer follows at once.
        std::lock_guard<std::mutex> lockB(m_filledLock);
        if (!m_filled.empty()) {
            SetEvent(m_wake);
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CFixedBufferBlock::Done();
        if (m_wake != nullptr) {
            CloseHandle(m_wake);
            m_wake = nullptr;
        }
        return S_OK;
    }

    // A device found again at another index is taken, and the user told.
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        return LoadDeviceRecord(dwSize, pData, kDevice, true);
    }

private:
    // The size in the unit shown.
    int Size() const { return m_unit == kMilliseconds ? m_sizeMs : m_sizeSamples; }
    void SetSize(int value) {
        (m_unit == kMilliseconds ? m_sizeMs : m_sizeSamples) = value;
        UpdateOtherSize();
    }

    // From the size in the unit the user gave it (truncating integer arithmetic).
    void UpdateOtherSize() {
        if (m_unit == kMilliseconds) {
            m_sizeSamples = m_frequency * m_sizeMs / 1000;
        } else {
            m_sizeMs = m_sizeSamples * 1000 / m_frequency;
        }
    }

    bool OpenDevice() { return OpenRing(m_format, m_initData.dwMaxNumSamples, kInputBuffers); }

    // The device thread, with the buffer it has just filled.
    void OnBufferDone(std::size_t returned) override {
        if (m_stopping) {
            return;
        }
        bool dropped = false;
        {
            std::lock_guard<std::mutex> lockA(m_freeLock);
            if (m_lastGiven == kSpareBuffer && m_free.size() < kRegularBuffers) {
                // Still behind: the spare goes on recording, and a late regular buffer is
                // dropped so that the block does not fall further behind.
                m_device->Give(kSpareBuffer);
                if (returned != kSpareBuffer) {
                    m_free.push_back(returned);
                    dropped = true;
                }
            } else {
                GiveQueued(m_free, returned, m_lastGiven);
            }
        }
        if (returned != kSpareBuffer && !dropped) {
            std::lock_guard<std::mutex> lockB(m_filledLock);
            m_filled.push_back(returned);
            SetEvent(m_wake);
        }
    }

    void ReleaseBuffers() override {
        std::lock_guard<std::mutex> lockA(m_freeLock);
        std::lock_guard<std::mutex> lockB(m_filledLock);
        m_filled.clear();
        m_free.clear();
    }

    int m_sizeMs = 1024 * 1000 / 44100;
    int m_sizeSamples = 1024;
    int m_unit = kSamples;
    int m_frequency = 44100;
    ZTR_SOUNDBUFFER_INIT_DATA m_initData{};
    WaveFormatRecord m_format{};
    HANDLE m_wake = nullptr;
    std::mutex m_freeLock;  // lock A
    std::deque<std::size_t> m_free;
    std::mutex m_filledLock;  // lock B
    std::deque<std::size_t> m_filled;
    std::size_t m_lastGiven = kSpareBuffer;
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundFixedBufferWaveInput, CVirtualDeviceInput);
