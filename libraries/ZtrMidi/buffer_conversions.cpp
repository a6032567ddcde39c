// MessageToBuffer collects messages between two "SyncIn" values; BufferToMessage plays the
// commands of the buffers it receives one at a time, at their relative times.
#include <cstddef>
#include <mutex>
#include <set>

#include "midi_block.h"
#include "private_buffer.h"
#include "sequence_marker.h"
#include "zontara/sdk/component_table.h"

namespace {

using ztr::midi::kSequenceMarker;

constexpr DWORD kIdlePolling = 60000;  // ms: nothing queued
// The most commands BufferToMessage holds to play (about 3 MB). It lets out one command a
// millisecond at best, while a file whose commands are all stamped 0 arrives whole with every step
// of the reader's clock: without a bound the queue would grow for as long as the patch runs. The
// block's description states the number.
constexpr std::size_t kMostQueued = 65536;

class CMessageToBuffer : public CZtrDeclaredBlock<CMessageToBuffer> {
public:
    static constexpr auto Declare() {
        using B = CMessageToBuffer;
        return ZtrDeclare<B>(
            MidiMeta({.clsid = &CLSID_MidiMessageToBuffer,
                      .name = "MessageToBuffer",
                      .libraries = "Midi.Conversions",
                      .icons = ZtrIcons<28010>,
                      .description = "Creates a buffer of MIDI messages.\nThe first input is the "
                                     "clock, any type of data can be used a s clock. A buffer is "
                                     "sent out for every input clock signal, the buffer contains "
                                     "all messages received from the second input. \nThe "
                                     "parameter MaxBufferSize specifies the maximum possible "
                                     "length of the buffer. 0 means no upper bound."}),
            ZtrInputs<2>{
                {AnyInput("SyncIn", ZTRIF_REQUIRED_EXECUTION), MidiMessageInput("MIDI Message")}},
            ZtrOutputs<1>{{MidiBufferOutput("MIDICommandsBuffer")}},
            ZtrParams<B, 1>{{ZtrParamDecl<B>(0, "Max buffer size", ZTRP_INTEGER_PARAM,
                                             &B::m_maxSize, kMidiDesignRun | ZTRP_HASMIN_FLAG)
                                 .Min(0)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        m_buffer = MakeMidiBuffer();
        if (!m_buffer) {
            return E_FAIL;
        }
        SetInputCallback(1, &CMessageToBuffer::OnMessageInput, reinterpret_cast<DWORD_PTR>(this));
        return S_OK;
    }
    STDMETHOD(Start)() override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_buffer->Clear();
        return S_OK;
    }
    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrOutputLock lock(this);
        auto* output = lock.Lock<IDTMIDIBuffer>(0);
        if (output == nullptr) {
            return E_FAIL;
        }
        std::lock_guard<std::mutex> guard(m_lock);
        output->CopyFrom(m_buffer.get());
        m_buffer->Clear();
        return S_OK;
    }
    STDMETHOD(Done)() override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_buffer.reset();
        return S_OK;
    }

private:
    // On the thread of the block that produced the message. A full buffer keeps what it holds
    // and refuses the newer messages until the next "SyncIn".
    static void OnMessageInput(int ID, DWORD_PTR user) {
        auto* self = reinterpret_cast<CMessageToBuffer*>(user);
        ZTR_MIDIMESSAGE message{};
        DWORD stamp = 0;
        {
            CZtrInputLock lock(self);
            auto* input = lock.Lock<IDTMIDIMessage>(ID);
            if (input == nullptr) {
                return;
            }
            input->GetMessage(&message);
            stamp = self->GetInputTimeStamp(ID);
        }
        int most = 0;
        {
            ztr::sdk::CParamLockGuard guard(self->ParamLock());
            most = self->m_maxSize;
        }
        std::lock_guard<std::mutex> guard(self->m_lock);
        if (!self->m_buffer ||
            (most > 0 && CommandCount(self->m_buffer.get()) >= static_cast<DWORD>(most))) {
            return;
        }
        self->m_buffer->AddCommand(message.StatusByte, message.Byte1, message.Byte2, stamp);
    }

    int m_maxSize = 0;
    std::mutex m_lock;
    MidiBufferPtr m_buffer;
};

// A command waiting to be played: played by sequence, then by due time, then in arrival order.
struct QueuedMessage {
    MidiBytes message;
    DWORD due = 0;
    DWORD sequence = 0;

    bool operator<(const QueuedMessage& other) const {
        return sequence != other.sequence ? sequence < other.sequence : due < other.due;
    }
};

class CBufferToMessage : public CZtrDeclaredBlock<CBufferToMessage> {
public:
    static constexpr auto Declare() {
        using B = CBufferToMessage;
        return ZtrDeclare<B>(
            MidiMeta({.clsid = &CLSID_MidiBufferToMessage,
                      .name = "BufferToMessage",
                      .libraries = "Midi.Conversions",
                      .icons = ZtrIcons<28016>,
                      .description = "Plays the MIDI buffers of its input: every command is sent "
                                     "on as one MIDI message at its own time, keeping the spacing "
                                     "of the time stamps. A buffer that starts a sequence (a "
                                     "command with time stamp 0 or status 0xFF) is played after "
                                     "the previous sequence, 'Delay' milliseconds later. At most "
                                     "65536 commands wait to be played: while that many wait, "
                                     "arriving commands are dropped, with one warning. 'Queued' "
                                     "shows how many wait.",
                      .execution = ZtrExecution::ActivePolling}),
            ZtrInputs<1>{{MidiBufferInput("MIDICommandsBuffer")}},
            ZtrOutputs<1>{{MidiMessageOutput("MIDI message")}},
            ZtrParams<B, 2>{
                {ZtrParamDecl<B>(0, "Delay", ZTRP_INTEGER_PARAM, &B::m_delay, kMidiDesignRun)
                     .Unit("ms")
                     .Min(0),
                 ZtrParamDecl<B>(1, "Queued", ZTRP_INTEGER_PARAM,
                                 ZtrAccessors<&B::Queued, &B::SetQueued>{}, 0)
                     .Unit("commands")}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    // "Queued" is only shown: the number of commands waiting to be played.
    int Queued() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return static_cast<int>(m_queue.size());
    }
    HRESULT SetQueued(int /*count*/) { return E_FAIL; }

    STDMETHOD(Init)() override {
        SetPollingTime(kIdlePolling);
        SetInputCallback(0, &CBufferToMessage::OnBufferInput, reinterpret_cast<DWORD_PTR>(this));
        std::lock_guard<std::mutex> guard(m_lock);
        m_warnedFull = false;
        m_base = 0;
        m_firstBuffer = true;
        m_sequenceStart = false;
        m_sequence = 0;
        m_offset = 0;
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_queue.empty()) {
            return S_OK;
        }
        const QueuedMessage next = *m_queue.begin();
        m_queue.erase(m_queue.begin());
        WriteMessage(this, next.message);
        m_base = next.due;
        SetPollingTime(m_queue.empty() ? kIdlePolling : WaitFor(m_queue.begin()->due));
        return S_OK;
    }

    STDMETHOD(Done)() override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_queue.clear();
        return S_OK;
    }

    // Queues the buffer on input 0 (the call-back of that input, on its producer's thread).
    void Queue() {
        int delay = 0;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            delay = m_delay;
        }
        CZtrInputLock lock(this);
        auto* buffer = lock.Lock<IDTMIDIBuffer>(0);
        if (buffer == nullptr) {
            return;
        }
        std::unique_lock<std::mutex> guard(m_lock);
        bool dropped = false;
        const DWORD count = CommandCount(buffer);
        for (DWORD i = 0; i < count; ++i) {
            ZTR_MIDICOMMAND command{};
            buffer->GetCommand(i, &command);
            if (i == 0 && m_firstBuffer) {
                m_base = command.TimeStamp;
                m_firstBuffer = false;
            }
            const auto status = static_cast<BYTE>(command.StatusByte);
            if (!m_sequenceStart && (status == kSequenceMarker || command.TimeStamp == 0)) {
                ++m_sequence;
                m_sequenceStart = true;
                m_offset = static_cast<DWORD>(delay);
            }
            if (command.TimeStamp != 0) {
                m_sequenceStart = false;
            }
            // The newest are dropped: what is already queued plays on in order.
            if (m_queue.size() >= kMostQueued) {
                dropped = true;
                continue;
            }
            m_queue.insert({MidiBytes::Of({command.StatusByte, command.Byte1, command.Byte2}),
                            command.TimeStamp + m_offset, m_sequence});
        }
        if (!m_queue.empty()) {
            SetPollingTime(WaitFor(m_queue.begin()->due));
        }
        const bool warn = dropped && !m_warnedFull;
        m_warnedFull = m_warnedFull || dropped;
        guard.unlock();
        if (warn) {
            Printf(ZTRM_WARNING_LEVEL,
                   "BufferToMessage -- %zu commands wait to be played, the most it holds: "
                   "arriving commands are dropped\n",
                   kMostQueued);
        }
    }

private:
    static void OnBufferInput(int /*ID*/, DWORD_PTR user) {
        reinterpret_cast<CBufferToMessage*>(user)->Queue();
    }
    // The polling period until `due`: at least 1 ms.
    DWORD WaitFor(DWORD due) const { return due > m_base ? due - m_base : 1; }

    int m_delay = 0;
    mutable std::mutex m_lock;
    std::multiset<QueuedMessage> m_queue;
    bool m_warnedFull = false;  // once a run
    DWORD m_base = 0;
    bool m_firstBuffer = true;
    bool m_sequenceStart = false;
    DWORD m_sequence = 0;
    DWORD m_offset = 0;
};

}  // namespace

ZTR_DECLARED_COMPONENT(MidiMessageToBuffer, CMessageToBuffer);
ZTR_DECLARED_COMPONENT(MidiBufferToMessage, CBufferToMessage);
