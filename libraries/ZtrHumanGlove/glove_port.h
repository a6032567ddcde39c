// The glove's serial line: opened exclusively at 38400 baud, 8 data bits, no parity, one stop bit;
// each write and each read of a whole reply bounded by three seconds.
#pragma once

#include <cstddef>
#include <string>

class CGlovePort {
public:
    CGlovePort() = default;
    ~CGlovePort() { Close(); }
    CGlovePort(const CGlovePort&) = delete;
    CGlovePort& operator=(const CGlovePort&) = delete;

    // False when the device cannot be opened or set up.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Drops what arrived unasked (the late end of an earlier reply), then sends the byte.
    bool Send(unsigned char byte);
    // Reads `count` bytes; fewer when the device falls silent before the time-out.
    std::size_t Receive(unsigned char* into, std::size_t count);

    static constexpr int kTimeoutMs = 3000;

private:
    int m_fd = -1;
};
