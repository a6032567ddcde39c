#include "socket_io.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

CSocketFd& CSocketFd::operator=(CSocketFd&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = other.Release();
    }
    return *this;
}

int CSocketFd::Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

int CSocketFd::Close() {
    if (m_fd < 0) {
        return 0;
    }
    const int result = ::close(m_fd);
    m_fd = -1;
    return result == 0 ? 0 : errno;
}

namespace {

bool Fail(SocketError* error) {
    *error = SocketErrorOf(errno);
    return false;
}

sockaddr_in AnyAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

bool PollNow(int fd, short events) {
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
}

}  // namespace

bool ListenTcp(int port, CSocketFd* socket, SocketError* error) {
    CSocketFd s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s.Valid()) {
        return Fail(error);
    }
    // A patch run again at once must be able to listen while the last run's connection lingers.
    const int on = 1;
    ::setsockopt(s.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in address = AnyAddress(port);
    if (::bind(s.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(s.Get(), SOMAXCONN) != 0) {
        return Fail(error);
    }
    *socket = std::move(s);
    return true;
}

bool ResolveIPv4(const std::string& host, int port, sockaddr_in* address, SocketError* error) {
    *address = AnyAddress(port);
    if (::inet_pton(AF_INET, host.c_str(), &address->sin_addr) == 1) {
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    const int result = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (result != 0 || found == nullptr) {
        *error = ResolveError(result != 0 ? result : EAI_NONAME);
        return false;
    }
    address->sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

bool ConnectTcp(const std::string& host, int port, CSocketFd* socket, SocketError* error) {
    sockaddr_in address{};
    if (!ResolveIPv4(host, port, &address, error)) {
        return false;
    }
    CSocketFd s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s.Valid()) {
        return Fail(error);
    }
    if (::connect(s.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return Fail(error);
    }
    *socket = std::move(s);
    return true;
}

bool BindUdp(int port, CSocketFd* socket, SocketError* error) {
    CSocketFd s(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!s.Valid()) {
        return Fail(error);
    }
    const sockaddr_in address = AnyAddress(port);
    if (::bind(s.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return Fail(error);
    }
    *socket = std::move(s);
    return true;
}

bool ReadableNow(int fd) {
    return PollNow(fd, POLLIN);
}

bool WritableNow(int fd) {
    return PollNow(fd, POLLOUT);
}
