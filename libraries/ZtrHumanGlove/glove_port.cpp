#include "glove_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

bool CGlovePort::Open(const std::string& path) {
    Close();
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    termios tio{};
    if (ioctl(fd, TIOCEXCL) != 0 || tcgetattr(fd, &tio) != 0) {
        close(fd);
        return false;
    }
    cfmakeraw(&tio);
    tio.c_cflag |= CREAD | CLOCAL;
    tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS);
    if (cfsetispeed(&tio, B38400) != 0 || cfsetospeed(&tio, B38400) != 0 ||
        tcsetattr(fd, TCSANOW, &tio) != 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void CGlovePort::Close() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}

bool CGlovePort::Send(unsigned char byte) {
    if (m_fd < 0) {
        return false;
    }
    tcflush(m_fd, TCIFLUSH);
    pollfd fd{m_fd, POLLOUT, 0};
    if (poll(&fd, 1, kTimeoutMs) <= 0) {
        return false;
    }
    return write(m_fd, &byte, 1) == 1;
}

std::size_t CGlovePort::Receive(unsigned char* into, std::size_t count) {
    if (m_fd < 0) {
        return 0;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
    std::size_t got = 0;
    while (got < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            break;
        }
        pollfd fd{m_fd, POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0 || (fd.revents & POLLIN) == 0) {
            break;
        }
        const ssize_t n = read(m_fd, into + got, count - got);
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                continue;
            }
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return got;
}
