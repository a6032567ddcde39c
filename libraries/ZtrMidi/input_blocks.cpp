// The blocks that bring MIDI from an input port into a patch: Input (the second data byte of the
// messages that match a type, channel and first byte), MessageInput (every message, whole) and
// BufferInput (every message since the last "SyncIn", time-stamped). The messages arrive on the
// port's thread and reach Execute through the block's lock and a wake event or the next
// activation. A port that vanishes while running is reported once, by the block's next activation
// (at once for the blocks woken by their port); what arrived before it is still output, nothing
// after.
#include <atomic>
#include <mutex>

#include "channel_message_params.h"
#include "device_block.h"
#include "platform/sync.h"
#include "private_buffer.h"
#include "zontara/sdk/component_table.h"

namespace {

using ztr::midi::CInputListener;
using ztr::midi::kMidiNoError;

constexpr ztr::midi::DeviceRecordLayout kInputRecord{false};

// The port, the wake event and the private data every input block has.
template <class Block>
class CInputBlock : public CZtrDeclaredBlock<Block>, public CInputListener {
public:
    explicit CInputBlock(const CLSID* pCLSID)
        : CZtrDeclaredBlock<Block>(pCLSID),
          m_selection(*this, kInputRecord, CInputListener::NumDevices(),
                      &CInputListener::DeviceName) {}

    STDMETHOD(Start)() override {
        CInputListener::Start();
        return S_OK;
    }
    STDMETHOD(Stop)() override {
        CInputListener::Stop();
        return S_OK;
    }
    STDMETHOD(Done)() override {
        if (m_opened) {
            Close();
            m_opened = false;
        }
        HANDLE wake = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_received);
            std::swap(wake, m_wake);
        }
        if (wake != nullptr) {
            this->SetWakeEvent(nullptr);
            CloseHandle(wake);
        }
        return S_OK;
    }
    void OnPortLost(const std::string& why) override {
        std::lock_guard<std::mutex> guard(m_received);
        m_loss = why;
        if (m_wake != nullptr) {
            SetEvent(m_wake);
        }
    }
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override {
        return m_selection.Size(pdwSize, m_device);
    }
    STDMETHOD(SavePrivateData)(void* pData) override {
        return m_selection.Save(pData, this->m_clsid, m_device, false);
    }
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        return m_selection.Load(dwSize, pData, this->m_clsid, m_device, nullptr);
    }

protected:
    // Opens the chosen port: the two messages are the block's own ("%s" gets the reason).
    bool OpenPort(const char* noDevice, const char* refused, bool severe) {
        {
            std::lock_guard<std::mutex> guard(m_received);
            m_loss.clear();
            m_lossReported = false;
        }
        if (m_selection.Count() == 0) {
            ReportDeviceError(*this, severe, noDevice);
            return false;
        }
        const MMRESULT result = Open(static_cast<DWORD>(m_device));
        if (result != kMidiNoError) {
            ReportDeviceError(*this, severe, refused, ResultText(result).c_str());
            return false;
        }
        m_opened = true;
        return true;
    }
    // Signalled at once when the port vanished since it opened, so that the loss is reported.
    void MakeWakeEvent() {
        HANDLE wake = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_received);
            m_wake = CreateEvent(nullptr, FALSE, m_loss.empty() ? FALSE : TRUE, nullptr);
            wake = m_wake;
        }
        this->SetWakeEvent(wake);
    }
    // Under m_received.
    void Wake() { SetEvent(m_wake); }
    bool LostLocked() const { return !m_loss.empty(); }
    // Says once, in the block's own words ("%s" gets the port and the reason), that the port
    // vanished; nothing when it did not.
    void ReportLoss(const char* format, bool severe) {
        std::string loss;
        {
            std::lock_guard<std::mutex> guard(m_received);
            if (m_loss.empty() || m_lossReported) {
                return;
            }
            m_lossReported = true;
            loss = m_loss;
        }
        ReportDeviceError(*this, severe, format, loss.c_str());
    }

    int m_device = 0;
    bool m_opened = false;
    // What OnMidiData, OnPortLost and Execute share; it guards the wake event and the loss too.
    std::mutex m_received;

private:
    HANDLE m_wake = nullptr;
    std::string m_loss;
    bool m_lossReported = false;
    CDeviceSelection m_selection;
};

// ---- Input ----

enum InputParam { kDevice, kType, kChannel, kControl, kDuplicates };

class CMidiInput : public CInputBlock<CMidiInput> {
public:
    int Type() const { return m_type; }
    void SetType(int type) {
        m_type = type;
        if (type >= 0 && type < kMidiTypeCount) {
            m_status.store(kStatusOfType[type]);
            SetParamLabel(kControl, kFirstByteLabel[type]);
        }
    }
    int Channel() const { return m_channel.load() + 1; }
    void SetChannel(int channel) { m_channel.store(channel - 1); }

    static constexpr auto Declare() {
        using B = CMidiInput;
        using P = ZtrParamDecl<B>;
        return ZtrDeclare<B>(
            MidiMeta({.clsid = &CLSID_MidiInput,
                      .name = "Input",
                      .libraries = "Input.Midi;Midi.Input",
                      .icons = ZtrIcons<22001>,
                      .description = "Receives input data from the specified midi device.\nOnly "
                                     "the 'Byte2' field of the received data is propagated, as "
                                     "output, to the other blocks. The other field are used just "
                                     "to filter out the undesired messages.\nThe output of this "
                                     "block is an integer scalar number, where only the less "
                                     "significant byte is used.",
                      .execution = ZtrExecution::ActiveEvent}),
            ZtrInputs<0>{}, ZtrOutputs<1>{{ScalarOutput("MIDIMSG")}},
            ZtrParams<B, 5>{{
                DeviceParam<B>(&B::m_device),
                MessageTypeParam<B>(kType),
                ChannelParam<B>(kChannel),
                P(kControl, "Control", ZTRP_INTEGER_PARAM, &B::m_control,
                  ZTRP_EXPORTED_FLAG | kMidiBounded)
                    .Min(0)
                    .Max(127),
                P(kDuplicates, "Duplicates", ZTRP_BOOLEAN_PARAM, &B::m_duplicates, kMidiDesignRun),
            }});
    }
    using CInputBlock::CInputBlock;

    STDMETHOD(Init)() override {
        if (!OpenPort("No MIDI input device found\n", "%s\n", true)) {
            return E_FAIL;
        }
        InitIntegerOutput(this);
        {
            std::lock_guard<std::mutex> guard(m_received);
            m_current = 0;
            m_fresh = false;
        }
        m_last = -1;
        MakeWakeEvent();
        return S_OK;
    }

    void OnMidiData(BYTE status, BYTE data1, BYTE data2, BYTE) override {
        if ((status & 0xF0) != m_status.load()) {
            return;
        }
        std::lock_guard<std::mutex> guard(m_received);
        if ((status & 0x0F) == m_channel.load() && data1 == m_control.load()) {
            m_current = data2;
            m_fresh = true;
            Wake();
        }
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        int current = 0;
        bool output = true;
        {
            std::lock_guard<std::mutex> guard(m_received);
            current = m_current;
            output = m_fresh || !LostLocked();
            m_fresh = false;
        }
        const HRESULT hr = output ? Publish(current) : S_OK;
        ReportLoss("%s\n", true);
        return hr;
    }

private:
    HRESULT Publish(int current) {
        if (m_duplicates.load() && current == m_last) {
            return S_OK;
        }
        if (!WriteInteger(this, current)) {
            PrintSevereError("failed to Lock Output buffer\n");
            return E_FAIL;
        }
        m_last = current;
        return S_OK;
    }

    // Read by the port's thread without the parameter lock.
    std::atomic<int> m_control{0};
    std::atomic<bool> m_duplicates{false};
    std::atomic<int> m_channel{0};
    std::atomic<BYTE> m_status{0xB0};
    int m_type = 0;
    int m_current = 0;
    // A value came since the last Execute.
    bool m_fresh = false;
    int m_last = -1;
};

// ---- MessageInput ----

class CMessageInput : public CInputBlock<CMessageInput> {
public:
    static constexpr auto Declare() {
        using B = CMessageInput;
        return ZtrDeclare<B>(
            MidiMeta({.clsid = &CLSID_MidiMessageInput,
                      .name = "MessageInput",
                      .libraries = "Input.Midi;Midi.Input",
                      .icons = ZtrIcons<22001>,
                      .description = "Receives MIDI messages from the specified device. "
                                     "Differently from the Midi.Input block, the generated output "
                                     "contains the whole information about the midi message. That "
                                     "is, it contains the status byte, and the other two (message "
                                     "dependent) bytes.",
                      .execution = ZtrExecution::ActiveEvent}),
            ZtrInputs<0>{}, ZtrOutputs<1>{{MidiMessageOutput("MIDIMSG")}},
            ZtrParams<B, 1>{{DeviceParam<B>(&B::m_device)}});
    }
    using CInputBlock::CInputBlock;

    STDMETHOD(Init)() override {
        if (!OpenPort("CMessageInput::Init -- No MIDI input device found\n",
                      "CMessageInput::Init -- %s\n", false)) {
            return E_FAIL;
        }
        MakeWakeEvent();
        return S_OK;
    }

    void OnMidiData(BYTE status, BYTE data1, BYTE data2, BYTE) override {
        std::lock_guard<std::mutex> guard(m_received);
        m_message = {status, data1, data2};
        m_fresh = true;
        Wake();
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        MidiBytes message;
        bool output = true;
        {
            std::lock_guard<std::mutex> guard(m_received);
            message = m_message;
            output = m_fresh || !LostLocked();
            m_fresh = false;
        }
        if (output && !WriteMessage(this, message)) {
            PrintError("CMessageInput::Execute -- Failed to Lock Output midi message\n");
            return E_FAIL;
        }
        ReportLoss("CMessageInput::Execute -- %s\n", false);
        return S_OK;
    }

private:
    MidiBytes m_message;
    // A message came since the last Execute.
    bool m_fresh = false;
};

// ---- BufferInput ----

// Most messages BufferInput holds between two "SyncIn" values; later ones are lost and counted.
constexpr DWORD kMostBufferedMessages = 1u << 16;

class CBufferInput : public CInputBlock<CBufferInput> {
public:
    static constexpr auto Declare() {
        using B = CBufferInput;
        return ZtrDeclare<B>(
            MidiMeta({.clsid = &CLSID_MidiBufferInput,
                      .name = "BufferInput",
                      .libraries = "Input.Midi;Midi.Input",
                      .icons = ZtrIcons<28006>,
                      .description = "Receives input data from the specified midi device.\nThe "
                                     "output of this block is a buffer of MIDI commands, "
                                     "containing all the MIDI commands received since the last "
                                     "activation of the block. The buffer contains, for each "
                                     "command, the timestamp and the full MIDI description "
                                     "(StatusByte, Byte1, Byte2).\nThe input of the block is its "
                                     "clock, and it determines when the block has to be "
                                     "activated."}),
            ZtrInputs<1>{{AnyInput("SyncIn", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{MidiBufferOutput("MIDICommandsBuffer")}},
            ZtrParams<B, 1>{{DeviceParam<B>(&B::m_device)}});
    }
    using CInputBlock::CInputBlock;

    STDMETHOD(Init)() override {
        if (!OpenPort("CBufferInput::Init -- No MIDI input device found\n", "%s\n", false)) {
            return E_FAIL;
        }
        MidiBufferPtr buffer = MakeMidiBuffer();
        if (!buffer) {
            return E_FAIL;
        }
        std::lock_guard<std::mutex> guard(m_received);
        m_buffer = std::move(buffer);
        m_lost = 0;
        return S_OK;
    }

    void OnMidiData(BYTE status, BYTE data1, BYTE data2, BYTE) override {
        const DWORD now = GetSystemTimeStamp();
        std::lock_guard<std::mutex> guard(m_received);
        if (!m_buffer) {
            return;
        }
        if (CommandCount(m_buffer.get()) >= kMostBufferedMessages) {
            ++m_lost;
            return;
        }
        m_buffer->AddCommand(static_cast<char>(status), static_cast<char>(data1),
                             static_cast<char>(data2), now);
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        bool output = true;
        {
            std::lock_guard<std::mutex> guard(m_received);
            output = !LostLocked() || CommandCount(m_buffer.get()) > 0 || m_lost > 0;
        }
        if (output) {
            Publish();
        }
        ReportLoss("CBufferInput::Execute -- %s\n", false);
        return S_OK;
    }

    STDMETHOD(Done)() override {
        const HRESULT hr = CInputBlock::Done();
        std::lock_guard<std::mutex> guard(m_received);
        m_buffer.reset();
        return hr;
    }

private:
    void Publish() {
        DWORD lost = 0;
        {
            CZtrOutputLock lock(this);
            auto* output = lock.Lock<IDTMIDIBuffer>(0);
            if (output == nullptr) {
                return;
            }
            std::lock_guard<std::mutex> guard(m_received);
            output->CopyFrom(m_buffer.get());
            m_buffer->Clear();
            lost = m_lost;
            m_lost = 0;
        }
        if (lost > 0) {
            PrintWarning(
                "CBufferInput::Execute -- %u MIDI messages lost: more than %u arrived "
                "between two SyncIn values\n",
                lost, kMostBufferedMessages);
        }
    }

    MidiBufferPtr m_buffer;
    DWORD m_lost = 0;
};

}  // namespace

ZTR_DECLARED_COMPONENT(MidiInput, CMidiInput);
ZTR_DECLARED_COMPONENT(MidiMessageInput, CMessageInput);
ZTR_DECLARED_COMPONENT(MidiBufferInput, CBufferInput);
