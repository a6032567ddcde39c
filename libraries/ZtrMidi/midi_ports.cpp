#include "midi_ports.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "port_table.h"
#include "sequence_marker.h"

namespace ztr::midi {

namespace {

constexpr const char kDefaultOutputLabel[] = "Default MIDI output";

std::string CommonText(MMRESULT result) {
    switch (result) {
        case kMidiNoError:
            return "The operation completed successfully.";
        case kMidiBadDeviceId:
            return "The MIDI device chosen does not exist on this machine.";
        case kMidiNotReady:
            return "The MIDI port is still busy.";
        default:
            return "An unspecified MIDI error occurred.";
    }
}

std::string TextWithDetail(MMRESULT result, const std::string& detail) {
    return result == kMidiError && !detail.empty() ? detail : CommonText(result);
}

// The names of `ports`, after `first` where one is given.
std::vector<std::string> NamesOf(const std::vector<PortInfo>& ports, const char* first = nullptr) {
    std::vector<std::string> names;
    names.reserve(ports.size() + 1);
    if (first != nullptr) {
        names.emplace_back(first);
    }
    for (const PortInfo& port : ports) {
        names.push_back(port.name);
    }
    return names;
}

// ---- Output ----

// One send at a time on a port, taken for a while at most: a port that stays busy longer gives
// kMidiNotReady rather than holding its callers.
class SendTurns {
public:
    bool Take() {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_free.wait_for(lock, kPortWait, [this] { return !m_taken; })) {
            return false;
        }
        m_taken = true;
        return true;
    }
    void Give() {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_taken = false;
        }
        m_free.notify_one();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_free;
    bool m_taken = false;
};

// The turn taken for one scope; Taken() false when the port stayed busy.
class SendTurn {
public:
    explicit SendTurn(SendTurns& turns) : m_turns(turns), m_taken(turns.Take()) {}
    ~SendTurn() {
        if (m_taken) {
            m_turns.Give();
        }
    }
    SendTurn(const SendTurn&) = delete;
    SendTurn& operator=(const SendTurn&) = delete;
    bool Taken() const { return m_taken; }

private:
    SendTurns& m_turns;
    bool m_taken;
};

struct OutputEntry {
    std::string name;
    std::unique_ptr<OutputPort> port;
    unsigned openCount = 0;
    // Held while a message goes out, so that a close never pulls the port from under it.
    SendTurns sending;
};

// Handles come and go on the GUI thread; the list is taken with the first. Choice 0 is the
// default output.
class OutputTable : public PortTable<OutputEntry> {
public:
    using Entry = OutputEntry;

    static OutputTable& Instance() {
        static OutputTable table;
        return table;
    }

    void AddHandle() {
        Join([] { return NamesOf(OutputPorts(), kDefaultOutputLabel); });
    }
};

// ---- Input ----

}  // namespace

struct InputEntry {
    std::string name;
    std::unique_ptr<InputPort> port;
    unsigned openCount = 0;
    unsigned startCount = 0;
    std::vector<CInputListener*> listeners;
    // Set (under the dispatch lock) when the open port vanished: the port and why.
    std::string lost;
};

class InputTable : public PortTable<InputEntry> {
public:
    using Entry = InputEntry;

    static InputTable& Instance() {
        static InputTable table;
        return table;
    }

    void AddListener() {
        Join([] { return NamesOf(InputPorts()); });
    }

    // On the port's thread: every started listener of the port, in the order they opened it.
    void Dispatch(std::size_t device, const ShortMessage& message) {
        std::lock_guard<std::mutex> guard(dispatch);
        if (device >= entries.size()) {
            return;
        }
        for (CInputListener* listener : entries[device]->listeners) {
            if (listener->m_started) {
                listener->OnMidiData(message.status, message.data1, message.data2, message.data3);
            }
        }
    }

    // On the port's thread, once: every listener of the port hears of it, started or not.
    void Lost(std::size_t device, const std::string& why) {
        std::lock_guard<std::mutex> guard(dispatch);
        if (device >= entries.size()) {
            return;
        }
        Entry& entry = *entries[device];
        entry.lost = "MIDI input \"" + entry.name + "\" vanished while running (" + why + ")";
        const std::string told = entry.lost + "; nothing more is received from it";
        for (CInputListener* listener : entry.listeners) {
            listener->OnPortLost(told);
        }
    }

    MMRESULT Open(CInputListener* listener, std::size_t device) {
        std::lock_guard<std::mutex> guard(control);
        if (device >= entries.size()) {
            return kMidiBadDeviceId;
        }
        Entry& entry = *entries[device];
        if (entry.openCount == 0) {
            std::string why;
            entry.port = OpenInput(
                entry.name,
                [this, device](const ShortMessage& message) { Dispatch(device, message); }, &why,
                [this, device](const std::string& reason) { Lost(device, reason); });
            if (!entry.port) {
                listener->m_detail = why;
                return kMidiError;
            }
        }
        std::lock_guard<std::mutex> lists(dispatch);
        if (!entry.lost.empty()) {
            listener->m_detail = entry.lost + "; it opens again once no block uses it";
            return kMidiError;
        }
        ++entry.openCount;
        listener->m_device = device;
        entry.listeners.push_back(listener);
        return kMidiNoError;
    }

    MMRESULT Close(CInputListener* listener) {
        std::lock_guard<std::mutex> guard(control);
        const std::size_t device = listener->m_device;
        if (device >= entries.size()) {
            return kMidiNoError;
        }
        Entry& entry = *entries[device];
        {
            std::lock_guard<std::mutex> lists(dispatch);
            auto& listeners = entry.listeners;
            listeners.erase(std::remove(listeners.begin(), listeners.end(), listener),
                            listeners.end());
            listener->m_device = SIZE_MAX;
        }
        if (entry.openCount > 0 && --entry.openCount == 0) {
            // Not under the dispatch lock: the port's thread may be waiting for it.
            entry.port.reset();
            entry.startCount = 0;
            std::lock_guard<std::mutex> lists(dispatch);
            entry.lost.clear();
        }
        return kMidiNoError;
    }

    MMRESULT Start(CInputListener* listener) {
        std::lock_guard<std::mutex> guard(control);
        {
            std::lock_guard<std::mutex> lists(dispatch);
            listener->m_started = true;
        }
        const std::size_t device = listener->m_device;
        if (device < entries.size() && entries[device]->port &&
            entries[device]->startCount++ == 0) {
            entries[device]->port->Start();
        }
        return kMidiNoError;
    }

    MMRESULT Stop(CInputListener* listener) {
        std::lock_guard<std::mutex> guard(control);
        {
            std::lock_guard<std::mutex> lists(dispatch);
            listener->m_started = false;
        }
        const std::size_t device = listener->m_device;
        if (device < entries.size() && entries[device]->port && entries[device]->startCount > 0 &&
            --entries[device]->startCount == 0) {
            entries[device]->port->Stop();
        }
        return kMidiNoError;
    }

    // The listener lists, and the dispatch that walks them.
    std::mutex dispatch;
};

// ---- COutputHandle ----

COutputHandle::COutputHandle() {
    OutputTable::Instance().AddHandle();
}

COutputHandle::~COutputHandle() {
    if (m_open) {
        Close();
    }
    OutputTable::Instance().Leave();
}

DWORD COutputHandle::NumChoices() {
    return OutputTable::Instance().Count();
}

std::string COutputHandle::ChoiceName(DWORD choice) {
    return OutputTable::Instance().Name(choice);
}

MMRESULT COutputHandle::Open(DWORD choice) {
    OutputTable& table = OutputTable::Instance();
    std::lock_guard<std::mutex> guard(table.control);
    if (m_open) {
        return kMidiNoError;
    }
    if (choice >= table.entries.size()) {
        return kMidiBadDeviceId;
    }
    auto& entry = *table.entries[choice];
    // A port left open by a close that timed out is still there to join.
    if (entry.openCount == 0 && !entry.port) {
        const std::string name = choice == 0 ? DefaultOutputName() : entry.name;
        entry.port = OpenOutput(name, &m_detail);
        if (!entry.port) {
            return kMidiError;
        }
    }
    ++entry.openCount;
    m_index = choice;
    m_open = true;
    return kMidiNoError;
}

MMRESULT COutputHandle::Close() {
    OutputTable& table = OutputTable::Instance();
    std::lock_guard<std::mutex> guard(table.control);
    if (!m_open) {
        return kMidiNoError;
    }
    m_open = false;
    auto& entry = *table.entries[m_index];
    if (--entry.openCount == 0) {
        // A send in progress on another thread finishes first, for a while at most.
        const SendTurn turn(entry.sending);
        if (!turn.Taken()) {
            return kMidiNotReady;
        }
        entry.port.reset();
    }
    return kMidiNoError;
}

template <class Send>
MMRESULT COutputHandle::SendThroughPort(Send&& send) {
    OutputTable& table = OutputTable::Instance();
    OutputPort* port = nullptr;
    OutputTable::Entry* entry = nullptr;
    {
        std::lock_guard<std::mutex> guard(table.control);
        if (!m_open) {
            return kMidiError;
        }
        entry = table.entries[m_index].get();
        port = entry->port.get();
    }
    const SendTurn turn(entry->sending);
    if (!turn.Taken()) {
        return kMidiNotReady;
    }
    switch (send(*port)) {
        case SendResult::Sent:
            return kMidiNoError;
        case SendResult::Busy:
            return kMidiNotReady;
        case SendResult::Failed:
            break;
    }
    m_detail = port->Error();
    return kMidiError;
}

MMRESULT COutputHandle::SendShort(BYTE status, BYTE data1, BYTE data2) {
    if (status == kSequenceMarker) {
        return kMidiNoError;  // the program's own marker, a System Reset to the device
    }
    return SendThroughPort([&](OutputPort& port) { return port.SendShort(status, data1, data2); });
}

MMRESULT COutputHandle::SendLong(const BYTE* data, DWORD size) {
    if (size == 0 || size > kMostLongMessageBytes) {
        m_detail = "A system-exclusive message must hold 1 to 64000 bytes.";
        return kMidiError;
    }
    return SendThroughPort([&](OutputPort& port) { return port.SendLong(data, size, kPortWait); });
}

std::string COutputHandle::ResultText(MMRESULT result) const {
    return TextWithDetail(result, m_detail);
}

// ---- CInputListener ----

CInputListener::CInputListener() {
    InputTable::Instance().AddListener();
}

CInputListener::~CInputListener() {
    if (m_device != SIZE_MAX) {
        InputTable::Instance().Close(this);
    }
    InputTable::Instance().Leave();
}

DWORD CInputListener::NumDevices() {
    return InputTable::Instance().Count();
}

std::string CInputListener::DeviceName(DWORD device) {
    return InputTable::Instance().Name(device);
}

MMRESULT CInputListener::Open(DWORD device) {
    return InputTable::Instance().Open(this, device);
}
MMRESULT CInputListener::Close() {
    return InputTable::Instance().Close(this);
}
MMRESULT CInputListener::Start() {
    return InputTable::Instance().Start(this);
}
MMRESULT CInputListener::Stop() {
    return InputTable::Instance().Stop(this);
}
std::string CInputListener::ResultText(MMRESULT result) const {
    return TextWithDetail(result, m_detail);
}

}  // namespace ztr::midi
