// The process's list of open ports and the operations that find a port by its handle.
#include "platform/serial/serial_server.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/serial/serial_devices.h"
#include "platform/serial/serial_mode.h"
#include "serial_port_server.h"

using ztr::serial::PortServer;

namespace {

// Blocks on different scheduler threads open and release ports at the same time: the list has a
// lock of its own. A server is held by shared pointer, so a call that found it finishes on it
// even when the last user releases it meanwhile.
struct ServerList {
    std::mutex lock;
    std::vector<std::shared_ptr<PortServer>> servers;
    std::uintptr_t lastHandle = 0;
};

ServerList& List() {
    static ServerList list;
    return list;
}

thread_local std::string t_lastTrace;
thread_local std::string t_lastReason;

void Trace(const std::string& line) {
    t_lastTrace = line;
}

// A failed Open: its trace line and the reason a user reads.
void Refuse(const std::string& line, const std::string& reason) {
    Trace(line);
    t_lastReason = reason;
}

// The device and the system's reason for the error in errno.
std::string SystemReason(const std::string& path) {
    return path + ": " + std::strerror(errno);
}

std::shared_ptr<PortServer> Find(HANDLE port) {
    if (port == nullptr) {
        return nullptr;
    }
    ServerList& list = List();
    std::lock_guard<std::mutex> guard(list.lock);
    for (const auto& server : list.servers) {
        if (server->handle == port) {
            return server;
        }
    }
    return nullptr;
}

void SetModemLine(int fd, int line, const std::optional<bool>& on) {
    if (on) {
        // Lines a device does not have (a pty) are left alone.
        ioctl(fd, *on ? TIOCMBIS : TIOCMBIC, &line);
    }
}

// The device opened exclusively and set to the mode; -1 (with the trace line and the reason) on
// failure.
int OpenDevice(const std::string& path, const std::string& mode) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Refuse("CSerialServer::Open -- Failed to Open device\n", SystemReason(path));
        return -1;
    }
    // Each failure below is told before the device is closed, which may change errno.
    const auto fail = [&](const char* line, const std::string& reason) {
        Refuse(line, reason);
        close(fd);
        return -1;
    };
    // Exclusive, as the port was on its first system: no other program opens it meanwhile.
    if (ioctl(fd, TIOCEXCL) != 0) {
        return fail("CSerialServer::Open -- Failed to Open device\n", SystemReason(path));
    }
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) {
        return fail("CSerialServer::Open -- GetCommState failed\n", SystemReason(path));
    }
    const auto parsed = ztr::serial::ParseSerialMode(mode);
    if (!parsed || !ztr::serial::ApplySerialMode(*parsed, tio)) {
        return fail("CSerialServer::Open -- BuildCommDCB failed\n",
                    "the mode \"" + mode + "\" is not a serial mode this device takes");
    }
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        return fail("CSerialServer::Open -- SetCommState failed\n\n", SystemReason(path));
    }
    SetModemLine(fd, TIOCM_DTR, parsed->dtr);
    SetModemLine(fd, TIOCM_RTS, parsed->rts);
    return fd;
}

}  // namespace

HANDLE CSerialServer::Open(int port, const std::string& mode) {
    ServerList& list = List();
    std::lock_guard<std::mutex> guard(list.lock);
    for (const auto& server : list.servers) {
        if (server->port == port) {
            if (server->mode != mode) {
                Refuse("CSerialServer::Open -- Different modes\n", "device is in use");
                return nullptr;
            }
            ++server->users;
            return server->handle;
        }
    }
    const std::string path = ztr::serial::SerialDevicePath(port);
    const int fd = OpenDevice(path, mode);
    if (fd < 0) {
        return nullptr;
    }
    const HANDLE handle = reinterpret_cast<HANDLE>(++list.lastHandle);
    auto server = std::make_shared<PortServer>(port, handle, fd, mode, path);
    std::string why;
    if (!server->Start(why)) {
        Refuse("CSerialServer::Open -- CreateThread failed\n", why);
        return nullptr;
    }
    list.servers.push_back(std::move(server));
    return handle;
}

void CSerialServer::Release(HANDLE port) {
    std::shared_ptr<PortServer> last;
    {
        ServerList& list = List();
        std::lock_guard<std::mutex> guard(list.lock);
        for (auto it = list.servers.begin(); it != list.servers.end(); ++it) {
            if ((*it)->handle == port) {
                if (--(*it)->users == 0) {
                    last = std::move(*it);
                    list.servers.erase(it);
                }
                break;
            }
        }
    }
    // The thread is stopped and the device closed outside the list's lock, once no call still
    // works on the server.
}

void CSerialServer::AddClient(HANDLE port, CSerialClient* client) {
    if (auto server = Find(port)) {
        server->AddClient(client);
    }
}

void CSerialServer::RemoveClient(HANDLE port, CSerialClient* client) {
    if (auto server = Find(port)) {
        server->RemoveClient(client);
    }
}

void CSerialServer::QueueWrite(HANDLE port, BYTE value, CSerialClient* owner) {
    if (auto server = Find(port)) {
        server->Queue(owner, &value, 1, nullptr);
    }
}

void CSerialServer::QueueWriteWithDelay(HANDLE port, BYTE value, DWORD delay,
                                        CSerialClient* owner) {
    if (auto server = Find(port)) {
        server->Queue(owner, &value, 1, &delay);
    }
}

void CSerialServer::QueueWriteRun(HANDLE port, const BYTE* bytes, std::size_t count, DWORD delay,
                                  CSerialClient* owner) {
    if (auto server = Find(port)) {
        server->Queue(owner, bytes, count, &delay);
    }
}

void CSerialServer::UpdateInterbyteDelay(HANDLE port, CSerialClient* /*client*/) {
    if (auto server = Find(port)) {
        server->UpdateInterbyteDelay();
    }
}

void CSerialServer::UpdateMaxQueueLength(HANDLE port, CSerialClient* /*client*/) {
    if (auto server = Find(port)) {
        server->UpdateMaxQueueLength();
    }
}

int CSerialServer::Users(HANDLE port) {
    auto server = Find(port);
    if (!server) {
        return -1;
    }
    std::lock_guard<std::mutex> guard(List().lock);
    return server->users;
}

int CSerialServer::InterbyteDelay(HANDLE port) {
    auto server = Find(port);
    return server ? server->InterbyteDelay() : -1;
}

int CSerialServer::MaxQueueLength(HANDLE port) {
    auto server = Find(port);
    return server ? server->MaxQueueLength() : -1;
}

std::string CSerialServer::DevicePath(HANDLE port) {
    auto server = Find(port);
    return server ? server->path : std::string();
}

std::string CSerialServer::LastTrace() {
    return t_lastTrace;
}

std::string CSerialServer::LastReason() {
    return t_lastReason;
}

std::shared_ptr<PortServer> CSerialServer::Share(HANDLE port) {
    return Find(port);
}

// ---- CSerialClient -----------------------------------------------------------------------------

HANDLE CSerialClient::OpenServer(int port, const std::string& mode) {
    return CSerialServer::Open(port, mode);
}

void CSerialClient::CloseServer(HANDLE port) {
    CSerialServer::Release(port);
}

void CSerialClient::Open(HANDLE port) {
    CSerialServer::AddClient(port, this);
    CSerialServer::UpdateInterbyteDelay(port, this);
    CSerialServer::UpdateMaxQueueLength(port, this);
    m_registered = CSerialServer::Share(port);
    m_registeredPort = m_registered ? port : nullptr;
}

void CSerialClient::Close(HANDLE port) {
    CSerialServer::RemoveClient(port, this);
    CSerialServer::UpdateInterbyteDelay(port, this);
    CSerialServer::UpdateMaxQueueLength(port, this);
    if (port == m_registeredPort) {
        m_registered.reset();
        m_registeredPort = nullptr;
    }
}

void CSerialClient::Write(HANDLE port, BYTE value) {
    if (port != nullptr && port == m_registeredPort) {
        m_registered->Queue(this, &value, 1, nullptr);
    } else {
        CSerialServer::QueueWrite(port, value, this);
    }
}

void CSerialClient::WriteWithDelay(HANDLE port, BYTE value, DWORD delay) {
    if (port != nullptr && port == m_registeredPort) {
        m_registered->Queue(this, &value, 1, &delay);
    } else {
        CSerialServer::QueueWriteWithDelay(port, value, delay, this);
    }
}

void CSerialClient::WriteRun(HANDLE port, const BYTE* bytes, std::size_t count, DWORD delay) {
    if (port != nullptr && port == m_registeredPort) {
        m_registered->Queue(this, bytes, count, &delay);
    } else {
        CSerialServer::QueueWriteRun(port, bytes, count, delay, this);
    }
}

void CSerialClient::SetInterbyteDelay(HANDLE port, int delay) {
    m_interbyteDelay.store(delay);
    CSerialServer::UpdateInterbyteDelay(port, this);
}

void CSerialClient::SetMaxQueueLength(HANDLE port, int length) {
    m_maxQueueLength.store(length);
    CSerialServer::UpdateMaxQueueLength(port, this);
}

int CSerialClient::InterbyteDelay() const {
    return m_interbyteDelay.load();
}

int CSerialClient::MaxQueueLength() const {
    return m_maxQueueLength.load();
}
