// The few socket operations the network blocks share, on POSIX sockets, with failures as the
// blocks report them.
#pragma once

#include <netinet/in.h>

#include <string>

#include "socket_error.h"

// A socket descriptor closed with its owner.
class CSocketFd {
public:
    CSocketFd() = default;
    explicit CSocketFd(int fd) : m_fd(fd) {}
    ~CSocketFd() { Close(); }
    CSocketFd(CSocketFd&& other) noexcept : m_fd(other.Release()) {}
    CSocketFd& operator=(CSocketFd&& other) noexcept;
    CSocketFd(const CSocketFd&) = delete;
    CSocketFd& operator=(const CSocketFd&) = delete;

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    int Release();
    // 0, or the errno of a failed close.
    int Close();

private:
    int m_fd = -1;
};

// A TCP socket listening on any local address at `port` (the system's largest backlog).
bool ListenTcp(int port, CSocketFd* socket, SocketError* error);
// A TCP socket connected to `host` (a dotted address or a name) at `port`.
bool ConnectTcp(const std::string& host, int port, CSocketFd* socket, SocketError* error);
// A UDP socket bound to any local address at `port` (0: a port the system picks).
bool BindUdp(int port, CSocketFd* socket, SocketError* error);
// The IPv4 address of `host` (a dotted address, else resolved by name) at `port`.
bool ResolveIPv4(const std::string& host, int port, sockaddr_in* address, SocketError* error);

// Whether `fd` is readable (or writable) now; a zero-time-out test.
bool ReadableNow(int fd);
bool WritableNow(int fd);
