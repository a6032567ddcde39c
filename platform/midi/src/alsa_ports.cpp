#include "alsa_ports.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace ztr::midi {

namespace {

constexpr const char kClientName[] = "Zontara";
constexpr const char kAlsaPrefix[] = "alsa:";
constexpr const char kSequencerNode[] = "/dev/snd/seq";

std::string AlsaError(const char* what, int code) {
    return std::string(what) + ": " + snd_strerror(code);
}

// A sequencer handle, closed when it goes.
struct SeqHandle {
    snd_seq_t* seq = nullptr;
    ~SeqHandle() {
        if (seq != nullptr) {
            snd_seq_close(seq);
        }
    }
};

bool OpenSeq(SeqHandle& handle, int streams, int mode, std::string* error) {
    const int code = snd_seq_open(&handle.seq, "default", streams, mode);
    if (code < 0) {
        handle.seq = nullptr;
        *error = AlsaError("cannot open the ALSA sequencer", code);
        return false;
    }
    snd_seq_set_client_name(handle.seq, kClientName);
    return true;
}

// Visits every port of every other client: fn(client name, port name, address, capabilities).
template <class Fn>
void ForEachPort(snd_seq_t* seq, Fn&& fn) {
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    const int self = snd_seq_client_id(seq);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == self) {
            continue;
        }
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            fn(std::string(snd_seq_client_info_get_name(client)),
               std::string(snd_seq_port_info_get_name(port)), *snd_seq_port_info_get_addr(port),
               snd_seq_port_info_get_capability(port));
        }
    }
}

constexpr unsigned kReadable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned kWritable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

// The address of the port named "<client>:<port>" with the capabilities `caps`.
bool FindPort(snd_seq_t* seq, const std::string& address, unsigned caps, snd_seq_addr_t* found) {
    bool any = false;
    ForEachPort(seq, [&](const std::string& client, const std::string& port,
                         const snd_seq_addr_t& addr, unsigned portCaps) {
        if (!any && (portCaps & caps) == caps && client + ":" + port == address) {
            *found = addr;
            any = true;
        }
    });
    return any;
}

class AlsaInput : public InputPort {
public:
    AlsaInput(ShortMessageCallback callback, PortLostCallback lost)
        : m_callback(std::move(callback)), m_lost(std::move(lost)) {}
    ~AlsaInput() override {
        Stop();
        if (m_decoder != nullptr) {
            snd_midi_event_free(m_decoder);
        }
    }

    bool Open(const std::string& address, std::string* error) {
        if (!OpenSeq(m_handle, SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK, error)) {
            return false;
        }
        if (!FindPort(m_handle.seq, address, kReadable, &m_source)) {
            *error = "no ALSA sequencer port \"" + address + "\" to read from";
            return false;
        }
        const int port = snd_seq_create_simple_port(m_handle.seq, "input", kWritable,
                                                    SND_SEQ_PORT_TYPE_APPLICATION);
        if (port < 0) {
            *error = AlsaError("cannot make an ALSA input port", port);
            return false;
        }
        m_self.client = static_cast<unsigned char>(snd_seq_client_id(m_handle.seq));
        m_self.port = static_cast<unsigned char>(port);
        const int code = snd_seq_connect_from(m_handle.seq, port, m_source.client, m_source.port);
        if (code < 0) {
            *error = AlsaError(("cannot connect from \"" + address + "\"").c_str(), code);
            return false;
        }
        snd_midi_event_new(16, &m_decoder);
        snd_midi_event_no_status(m_decoder, 1);
        return true;
    }

    bool Start() override {
        if (m_vanished.load()) {
            return false;
        }
        if (m_thread.joinable()) {
            return true;
        }
        m_running = true;
        m_thread = std::thread([this] { Receive(); });
        return true;
    }
    void Stop() override {
        m_running = false;
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    std::string Error() const override {
        std::lock_guard<std::mutex> lock(m_errorLock);
        return m_error;
    }

private:
    // Ends the receiving: what comes after a loss is not this port's any more.
    void Vanish(std::string why) {
        {
            std::lock_guard<std::mutex> lock(m_errorLock);
            m_error = why;
        }
        m_vanished = true;
        if (m_lost) {
            m_lost(why);
        }
    }

    void Receive() {
        std::vector<pollfd> fds(
            static_cast<std::size_t>(snd_seq_poll_descriptors_count(m_handle.seq, POLLIN)));
        snd_seq_poll_descriptors(m_handle.seq, fds.data(), static_cast<unsigned>(fds.size()),
                                 POLLIN);
        while (m_running) {
            // The time-out only bounds how long Stop waits for this thread.
            if (poll(fds.data(), fds.size(), 50) <= 0) {
                continue;
            }
            snd_seq_event_t* event = nullptr;
            int code = 0;
            while ((code = snd_seq_event_input(m_handle.seq, &event)) >= 0 && event != nullptr) {
                if (CutsUsOff(*event)) {
                    Vanish("the MIDI input port was disconnected");
                    return;
                }
                Dispatch(*event);
            }
            // An overrun (ENOSPC) loses messages but not the port.
            if (code < 0 && code != -EAGAIN && code != -ENOSPC) {
                Vanish(AlsaError("the ALSA input port failed", code));
                return;
            }
        }
    }

    // The sequencer tells the port itself when its subscription goes: the source's port or
    // client went away, or a patchbay disconnected it.
    bool CutsUsOff(const snd_seq_event_t& event) const {
        if (event.type != SND_SEQ_EVENT_PORT_UNSUBSCRIBED) {
            return false;
        }
        const snd_seq_connect_t& connect = event.data.connect;
        return connect.sender.client == m_source.client && connect.sender.port == m_source.port &&
               connect.dest.client == m_self.client && connect.dest.port == m_self.port;
    }

    void Dispatch(const snd_seq_event_t& event) {
        if (event.type == SND_SEQ_EVENT_SYSEX) {
            return;
        }
        unsigned char bytes[8] = {};
        snd_midi_event_reset_decode(m_decoder);
        const long size = snd_midi_event_decode(m_decoder, bytes, sizeof bytes, &event);
        if (size <= 0 || bytes[0] < 0x80) {
            return;
        }
        m_callback({bytes[0], size > 1 ? bytes[1] : std::uint8_t{0},
                    size > 2 ? bytes[2] : std::uint8_t{0}, 0});
    }

    const ShortMessageCallback m_callback;
    const PortLostCallback m_lost;
    SeqHandle m_handle;
    snd_seq_addr_t m_source{};
    snd_seq_addr_t m_self{};
    snd_midi_event_t* m_decoder = nullptr;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_vanished{false};
    std::thread m_thread;
    mutable std::mutex m_errorLock;
    std::string m_error;
};

class AlsaOutput : public OutputPort {
public:
    ~AlsaOutput() override {
        if (m_encoder != nullptr) {
            snd_midi_event_free(m_encoder);
        }
    }

    bool Open(const std::string& address, std::string* error) {
        if (!OpenSeq(m_handle, SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK, error)) {
            return false;
        }
        snd_seq_addr_t dest{};
        if (!FindPort(m_handle.seq, address, kWritable, &dest)) {
            *error = "no ALSA sequencer port \"" + address + "\" to write to";
            return false;
        }
        m_port = snd_seq_create_simple_port(m_handle.seq, "output", kReadable,
                                            SND_SEQ_PORT_TYPE_APPLICATION);
        if (m_port < 0) {
            *error = AlsaError("cannot make an ALSA output port", m_port);
            return false;
        }
        const int code = snd_seq_connect_to(m_handle.seq, m_port, dest.client, dest.port);
        if (code < 0) {
            *error = AlsaError(("cannot connect to \"" + address + "\"").c_str(), code);
            return false;
        }
        snd_midi_event_new(kMostLongMessageBytes, &m_encoder);
        return true;
    }

    SendResult SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
        const std::uint8_t bytes[3] = {status, data1, data2};
        return Send(bytes, sizeof bytes);
    }
    SendResult SendLong(const std::uint8_t* data, std::size_t size,
                        std::chrono::milliseconds /*timeout*/) override {
        if (size == 0 || size > kMostLongMessageBytes) {
            return SendResult::Failed;
        }
        return Send(data, size);
    }
    std::string Error() const override {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_error;
    }

private:
    // Sends without waiting: the sequencer copies the event, so nothing stays in flight here.
    SendResult Send(const std::uint8_t* data, std::size_t size) {
        std::lock_guard<std::mutex> lock(m_lock);
        snd_midi_event_reset_encode(m_encoder);
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        const long used = snd_midi_event_encode(m_encoder, data, static_cast<long>(size), &event);
        if (used <= 0 || event.type == SND_SEQ_EVENT_NONE) {
            // Bytes the sequencer cannot make an event of (a data byte first) go nowhere.
            return SendResult::Sent;
        }
        snd_seq_ev_set_source(&event, static_cast<unsigned char>(m_port));
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        const int code = snd_seq_event_output_direct(m_handle.seq, &event);
        if (code == -EAGAIN) {
            return SendResult::Busy;
        }
        if (code < 0) {
            m_error = AlsaError("the ALSA output port failed", code);
            return SendResult::Failed;
        }
        return SendResult::Sent;
    }

    SeqHandle m_handle;
    int m_port = -1;
    snd_midi_event_t* m_encoder = nullptr;
    mutable std::mutex m_lock;
    std::string m_error;
};

}  // namespace

std::unique_ptr<InputPort> OpenAlsaInput(const std::string& address, ShortMessageCallback callback,
                                         PortLostCallback lost, std::string* error) {
    auto port = std::make_unique<AlsaInput>(std::move(callback), std::move(lost));
    return port->Open(address, error) ? std::move(port) : nullptr;
}

std::unique_ptr<OutputPort> OpenAlsaOutput(const std::string& address, std::string* error) {
    auto port = std::make_unique<AlsaOutput>();
    return port->Open(address, error) ? std::move(port) : nullptr;
}

void AppendAlsaPorts(std::vector<PortInfo>& ports, bool inputs) {
    // Without the kernel's sequencer alsa-lib would only print its own complaint on every listing.
    if (access(kSequencerNode, F_OK) != 0) {
        return;
    }
    SeqHandle handle;
    std::string ignored;
    if (!OpenSeq(handle, SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK, &ignored)) {
        return;
    }
    const unsigned caps = inputs ? kReadable : kWritable;
    ForEachPort(handle.seq, [&](const std::string& client, const std::string& port,
                                const snd_seq_addr_t& addr, unsigned portCaps) {
        if ((portCaps & caps) != caps || (portCaps & SND_SEQ_PORT_CAP_NO_EXPORT) != 0 ||
            client == kClientName) {
            return;
        }
        ports.push_back(
            {kAlsaPrefix + client + ":" + port,
             client + " " + std::to_string(addr.client) + ":" + std::to_string(addr.port)});
    });
}

}  // namespace ztr::midi
