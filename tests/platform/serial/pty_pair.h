// A pseudo-terminal pair standing in for a serial device: the code under test opens the slave by
// its path, the test plays the device on the master.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class PtyPair {
public:
    PtyPair() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0) {
            char name[128] = {};
            if (ptsname_r(m_master, name, sizeof name) == 0) {
                m_path = name;
            }
        }
        // The master side passes bytes unchanged too.
        termios tio{};
        if (m_master >= 0 && tcgetattr(m_master, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(m_master, TCSANOW, &tio);
        }
    }
    ~PtyPair() { CloseMaster(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return m_master >= 0 && !m_path.empty(); }
    const std::string& path() const { return m_path; }
    int master() const { return m_master; }

    // The device going away, as a pulled adapter does.
    void CloseMaster() {
        if (m_master >= 0) {
            close(m_master);
            m_master = -1;
        }
    }

    bool Send(const std::string& bytes) {
        return write(m_master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    struct Arrival {
        char byte;
        std::chrono::steady_clock::time_point at;
    };

    // Up to `count` bytes, each with the time it was read; fewer when none comes for `quietMs`.
    std::vector<Arrival> Receive(std::size_t count, int quietMs = 3000) {
        std::vector<Arrival> got;
        while (got.size() < count) {
            pollfd fd{m_master, POLLIN, 0};
            if (poll(&fd, 1, quietMs) <= 0) {
                break;
            }
            char buffer[256];
            const ssize_t n = read(m_master, buffer, std::min(sizeof buffer, count - got.size()));
            if (n <= 0) {
                break;
            }
            const auto now = std::chrono::steady_clock::now();
            for (ssize_t i = 0; i < n; ++i) {
                got.push_back({buffer[i], now});
            }
        }
        return got;
    }

    std::string ReceiveText(std::size_t count, int quietMs = 3000) {
        std::string text;
        for (const Arrival& a : Receive(count, quietMs)) {
            text += a.byte;
        }
        return text;
    }

private:
    int m_master = -1;
    std::string m_path;
};

// How long after `start` the byte was read. A byte read late (a loaded machine) only reads later:
// the delays a sender must keep between its bytes add up to lower bounds from the moment the
// first was queued, which hold however late the reader is, where the gap between two reads
// shrinks when the reader is late for the first.
inline long long MsSince(std::chrono::steady_clock::time_point start, const PtyPair::Arrival& a) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(a.at - start).count();
}
