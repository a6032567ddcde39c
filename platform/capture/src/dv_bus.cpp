#include "dv_bus.h"

#include <libavc1394/rom1394.h>
#include <libiec61883/iec61883.h>
#include <libraw1394/raw1394.h>
#include <poll.h>

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <thread>

#include "device_claims.h"

namespace ztr::capture::detail {

namespace {

constexpr const char kPathPrefix[] = "ieee1394:";
constexpr int kWaitMs = 200;

struct Handle {
    raw1394handle_t handle = nullptr;
    Handle() : handle(raw1394_new_handle()) {}
    ~Handle() {
        if (handle != nullptr) {
            raw1394_destroy_handle(handle);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

std::string PathOf(std::uint64_t guid) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%016" PRIx64, kPathPrefix, guid);
    return text;
}

// Where a unit is now: its port and node.
struct Location {
    int port = -1;
    nodeid_t node = 0;
    std::string name;
    std::string path;
};

std::vector<Location> AvcUnits() {
    std::vector<Location> units;
    Handle probe;
    if (probe.handle == nullptr) {
        return units;
    }
    const int ports = raw1394_get_port_info(probe.handle, nullptr, 0);
    for (int port = 0; port < ports; ++port) {
        Handle bus;
        if (bus.handle == nullptr || raw1394_set_port(bus.handle, port) < 0) {
            continue;
        }
        const int nodes = raw1394_get_nodecount(bus.handle);
        const nodeid_t local = raw1394_get_local_id(bus.handle);
        for (int n = 0; n < nodes; ++n) {
            const auto node = static_cast<nodeid_t>(0xFFC0 | n);
            if (node == local) {
                continue;
            }
            rom1394_directory directory{};
            if (rom1394_get_directory(bus.handle, node, &directory) < 0) {
                continue;
            }
            if (rom1394_get_node_type(&directory) == ROM1394_NODE_TYPE_AVC) {
                const std::string label = directory.label != nullptr ? directory.label : "";
                units.push_back({port, node, label.empty() ? std::string("DV camcorder") : label,
                                 PathOf(rom1394_get_guid(bus.handle, node))});
            }
            rom1394_free_directory(&directory);
        }
    }
    return units;
}

std::optional<Location> Find(const std::string& busPath) {
    for (const Location& unit : AvcUnits()) {
        if (unit.path == busPath) {
            return unit;
        }
    }
    return std::nullopt;
}

// One connection to a camcorder: the channel its output plug sends on, and the frame receiver
// running on it, stepped by Iterate on the caller's thread.
class Connection {
public:
    Connection(const Location& unit, DvFrameReceiver& receiver)
        : m_unit(unit), m_receiver(receiver) {}
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Open(std::string* why) {
        if (m_bus.handle == nullptr || raw1394_set_port(m_bus.handle, m_unit.port) < 0) {
            *why = std::string("the FireWire port cannot be opened: ") + std::strerror(errno);
            return false;
        }
        m_channel =
            iec61883_cmp_connect(m_bus.handle, m_unit.node, &m_outputPlug,
                                 raw1394_get_local_id(m_bus.handle), &m_inputPlug, &m_bandwidth);
        if (m_channel < 0) {
            // A camcorder without connection management sends on the broadcast channel.
            m_channel = 63;
        }
        m_frames = iec61883_dv_fb_init(m_bus.handle, &Connection::Put, this);
        if (m_frames == nullptr || iec61883_dv_fb_start(m_frames, m_channel) < 0) {
            *why =
                std::string("the camcorder's stream cannot be received: ") + std::strerror(errno);
            return false;
        }
        return true;
    }

    // Waits up to `ms` for the bus, handles what came; false when the bus failed.
    bool Iterate(int ms) {
        pollfd p{raw1394_get_fd(m_bus.handle), POLLIN | POLLPRI, 0};
        const int ready = ::poll(&p, 1, ms);
        if (ready < 0) {
            return errno == EINTR;
        }
        return ready == 0 || raw1394_loop_iterate(m_bus.handle) >= 0;
    }

    void Close() {
        if (m_frames != nullptr) {
            iec61883_dv_fb_close(m_frames);
            m_frames = nullptr;
        }
        if (m_bandwidth > 0 && m_bus.handle != nullptr) {
            iec61883_cmp_disconnect(m_bus.handle, m_unit.node, m_outputPlug,
                                    raw1394_get_local_id(m_bus.handle), m_inputPlug, m_channel,
                                    m_bandwidth);
            m_bandwidth = 0;
        }
    }

    std::uint64_t Complete() const { return m_complete; }

private:
    static int Put(unsigned char* data, int length, int complete, void* self) {
        auto* connection = static_cast<Connection*>(self);
        if (complete != 0 && length > 0) {
            ++connection->m_complete;
            connection->m_receiver.Receive(data, static_cast<std::size_t>(length));
        }
        return 0;
    }

    Location m_unit;
    DvFrameReceiver& m_receiver;
    Handle m_bus;
    int m_channel = -1;
    int m_outputPlug = -1;
    int m_inputPlug = -1;
    int m_bandwidth = 0;
    iec61883_dv_fb_t m_frames = nullptr;
    std::atomic<std::uint64_t> m_complete{0};
};

class BusDvStream : public CaptureStream {
public:
    BusDvStream(const Location& unit, DvResolution resolution, StreamEvents events)
        : m_claim(unit.path),
          m_unit(unit),
          m_events(std::move(events)),
          m_receiver(resolution, {[this](Frame& frame) { Deliver(frame); }, {}}),
          m_resolution(resolution) {}
    ~BusDvStream() override { Stop(); }

    // As the frames come: PAL until the first says otherwise.
    FrameFormat Format() const override {
        return DvFrameFormat(m_receiver.LastStandard().value_or(DvStandard::Pal), m_resolution);
    }
    double Fps() const override {
        return m_receiver.LastStandard().value_or(DvStandard::Pal) == DvStandard::Pal
                   ? 25.0
                   : 30000.0 / 1001.0;
    }

    bool Start(std::string* why) override {
        Stop();
        m_connection = std::make_unique<Connection>(m_unit, m_receiver);
        if (!m_connection->Open(why)) {
            m_connection.reset();
            return false;
        }
        m_receiver.Reset();
        m_stopping = false;
        m_thread = std::thread([this] { Run(); });
        return true;
    }

    void Stop() override {
        m_stopping = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        m_connection.reset();
    }

private:
    void Deliver(Frame& frame) {
        if (m_events.frame) {
            m_events.frame(frame);
        }
    }

    void Run() {
        while (!m_stopping) {
            if (!m_connection->Iterate(kWaitMs)) {
                if (m_events.lost) {
                    m_events.lost(std::string("the FireWire bus stopped: ") + std::strerror(errno));
                }
                return;
            }
        }
    }

    ClaimGuard m_claim;
    Location m_unit;
    StreamEvents m_events;
    DvFrameReceiver m_receiver;
    DvResolution m_resolution;
    std::unique_ptr<Connection> m_connection;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

}  // namespace

std::vector<DeviceInfo> ListBusDvDevices() {
    std::vector<DeviceInfo> devices;
    for (const Location& unit : AvcUnits()) {
        devices.push_back({unit.name, unit.path, unit.path, std::nullopt});
    }
    return devices;
}

std::string BusProblem() {
    Handle probe;
    if (probe.handle == nullptr) {
        return errno == EACCES || errno == EPERM
                   ? std::string(
                         "the FireWire (IEEE 1394) bus may not be used by this user "
                         "(see the permissions of /dev/fw*)")
                   : std::string("there is no FireWire (IEEE 1394) bus on this machine");
    }
    if (raw1394_get_port_info(probe.handle, nullptr, 0) <= 0) {
        return "there is no FireWire (IEEE 1394) bus on this machine";
    }
    return {};
}

std::optional<DvSignal> ProbeBusDvSignal(const std::string& busPath, int waitMs) {
    const auto unit = Find(busPath);
    if (!unit) {
        return std::nullopt;
    }
    DvFrameReceiver receiver(DvResolution::Dc, {});
    Connection connection(*unit, receiver);
    std::string why;
    if (!connection.Open(&why)) {
        return std::nullopt;
    }
    for (int waited = 0; waited < waitMs && !receiver.LastStandard(); waited += 20) {
        if (!connection.Iterate(20)) {
            return std::nullopt;
        }
    }
    DvSignal signal;
    signal.standard = receiver.LastStandard();
    signal.mediaPresent = signal.standard.has_value();
    return signal;
}

std::unique_ptr<CaptureStream> OpenBusDvCapture(const std::string& busPath, DvResolution resolution,
                                                StreamEvents events, OpenError* error) {
    const auto unit = Find(busPath);
    if (!unit) {
        if (error != nullptr) {
            *error = {OpenRefusal::NoDevice, "no DV device at " + busPath};
        }
        return nullptr;
    }
    if (!Claim(busPath)) {
        if (error != nullptr) {
            *error = {OpenRefusal::Busy, kBusy};
        }
        return nullptr;
    }
    // The stream's guard holds the claim from here on.
    return std::make_unique<BusDvStream>(*unit, resolution, std::move(events));
}

}  // namespace ztr::capture::detail
