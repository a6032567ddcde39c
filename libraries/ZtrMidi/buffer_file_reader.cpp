// BufferFileReader: a standard MIDI file cut into MIDI buffers of one clock period each, one per
// activation of its clock input, in a loop; "End of file" bangs with the last buffer. The first
// buffer begins with a marker command (status 0xFF) that starts a new sequence in BufferToMessage,
// so every pass through the file plays as one sequence there.
#include <string>
#include <vector>

#include "midi_block.h"
#include "midi_file.h"
#include "private_buffer.h"
#include "sequence_marker.h"
#include "zontara/datatypes/clock_pins.h"
#include "zontara/datatypes/generic_pins.h"
#include "zontara/sdk/component_table.h"

namespace {

using ztr::midi::kSequenceMarker;

// Buffer k holds the events from (k - 1) periods on; at most one period boundary is passed per
// event, so gaps make no empty buffers. A buffer that cannot be made ends the building.
std::vector<MidiBufferPtr> BuildBuffers(const std::vector<ztr::midi::FileEvent>& events,
                                        ULONGLONG periodMicros) {
    std::vector<MidiBufferPtr> buffers;
    MidiBufferPtr current = MakeMidiBuffer();
    if (!current) {
        return buffers;
    }
    current->AddCommand(static_cast<char>(kSequenceMarker), 0, 0, 0);
    ULONGLONG k = 1;
    for (const ztr::midi::FileEvent& event : events) {
        if (ULONGLONG{event.time} * 1000 >= k * periodMicros) {
            buffers.push_back(std::move(current));
            ++k;
            current = MakeMidiBuffer();
            if (!current) {
                return buffers;
            }
        }
        current->AddCommand(static_cast<char>(event.status), static_cast<char>(event.data1),
                            static_cast<char>(event.data2), event.time);
    }
    buffers.push_back(std::move(current));
    return buffers;
}

class CBufferFileReader : public CZtrDeclaredBlock<CBufferFileReader> {
public:
    const std::string& FileName() const { return m_fileName; }
    HRESULT SetFileName(const std::string& name) {
        // Before Init (or after Done) the name waits for the next Init.
        if (!m_initialised) {
            m_fileName = name;
            return S_OK;
        }
        std::vector<ztr::midi::TrackDamage> damage;
        std::string reason;
        auto events = ztr::midi::ReadMidiFile(name, &damage, &reason);
        if (!events) {
            PrintError("Midi.BufferFileReader::SetParam -- Failed to open file %s\n", name.c_str());
            TellReason("SetParam", name, reason);
            return E_FAIL;
        }
        TellDamage("SetParam", name, damage);
        m_buffers = BuildBuffers(*events, m_period);
        m_cursor = 0;
        m_fileName = name;
        return S_OK;
    }

    static constexpr auto Declare() {
        using B = CBufferFileReader;
        return ZtrDeclare<B>(
            MidiMeta({.clsid = &CLSID_MidiBufferFileReader,
                      .name = "BufferFileReader",
                      .libraries = "Input.Midi;Midi.Input",
                      .icons = ZtrIcons<28015>,
                      .description = "Reads a MIDI stream from file. This block is designed to be "
                                     "sinchronized to an external clock source. The input is a "
                                     "periodic clock, and the clock period is used to decide the "
                                     "number of messages to put in each output buffer. Note that "
                                     "the clock period is used, and not the effective delay among "
                                     "the activations of the block."}),
            ZtrInputs<1>{{ClockInput("Clock")}},
            ZtrOutputs<2>{{MidiBufferOutput("MIDIMsgsBuffer"), BangOutput("End of file")}},
            ZtrParams<B, 1>{
                {ZtrParamDecl<B>(0, "Filename", ZTRP_FILE_PARAM,
                                 ZtrAccessors<&B::FileName, &B::SetFileName>{}, kMidiDesignRun)
                     .Unit("MIDI Files (*.mid)|*.mid|All Files (*.*)|*.*||")}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        std::vector<ztr::midi::TrackDamage> damage;
        std::string reason;
        auto events = ztr::midi::ReadMidiFile(m_fileName, &damage, &reason);
        if (!events) {
            PrintError("Midi.BufferFileReader::Init -- Failed to read file %s\n",
                       m_fileName.c_str());
            TellReason("Init", m_fileName, reason);
            return E_FAIL;
        }
        TellDamage("Init", m_fileName, damage);
        const auto* clock = static_cast<const ZTR_PERIODICCLOCK_INIT_DATA*>(GetInputInitData(0));
        if (clock == nullptr) {
            PrintError("Midi.BufferFileReader::Init -- Failed to access input clock\n");
            return E_FAIL;
        }
        // A zero period would put every event in a buffer of its own; one microsecond does too.
        m_period = clock->m_uPeriod == 0 ? 1 : clock->m_uPeriod;
        m_buffers = BuildBuffers(*events, m_period);
        m_initialised = true;
        return S_OK;
    }
    STDMETHOD(Start)() override {
        m_cursor = 0;
        return S_OK;
    }

    // An output that cannot be locked loses this activation's buffer (or bang); the cursor moves
    // on all the same, so the file keeps its pace with the clock.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        if (m_buffers.empty()) {
            return S_OK;
        }
        if (m_cursor >= m_buffers.size()) {
            m_cursor = 0;
        }
        {
            CZtrOutputLock lock(this);
            if (auto* output = lock.Lock<IDTMIDIBuffer>(0); output != nullptr) {
                output->Clear();
                output->CopyFrom(m_buffers[m_cursor].get());
            }
        }
        if (++m_cursor == m_buffers.size()) {
            CZtrOutputLock lock(this);
            lock.Lock<IZontaraDatatype>(1);
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_buffers.clear();
        m_initialised = false;
        return S_OK;
    }

private:
    // The file plays all the same, with less than it holds: each damaged track is a warning.
    // Why a file was refused, after the block's own failure message.
    void TellReason(const char* operation, const std::string& file, const std::string& reason) {
        if (!reason.empty()) {
            PrintError("Midi.BufferFileReader::%s -- %s: %s\n", operation, file.c_str(),
                       reason.c_str());
        }
    }

    void TellDamage(const char* operation, const std::string& file,
                    const std::vector<ztr::midi::TrackDamage>& damage) {
        for (const ztr::midi::TrackDamage& d : damage) {
            PrintWarning("Midi.BufferFileReader::%s -- %s: %s\n", operation, file.c_str(),
                         ztr::midi::DamageText(d).c_str());
        }
    }

    std::string m_fileName = "Filename.mid";
    bool m_initialised = false;
    ULONGLONG m_period = 0;
    std::vector<MidiBufferPtr> m_buffers;
    std::size_t m_cursor = 0;
};

}  // namespace

ZTR_DECLARED_COMPONENT(MidiBufferFileReader, CBufferFileReader);
