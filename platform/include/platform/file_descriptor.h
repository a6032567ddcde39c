// A POSIX file descriptor owned by one object, and the read and write loops that every caller of
// read(2) and write(2) would otherwise repeat (retrying on EINTR, writing until all is written).
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace ztr {

class CFileDescriptor {
public:
    CFileDescriptor() = default;
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    CFileDescriptor(CFileDescriptor&& other) noexcept : m_fd(other.Release()) {}
    CFileDescriptor& operator=(CFileDescriptor&& other) noexcept;
    ~CFileDescriptor();

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    // Gives the descriptor up without closing it.
    int Release();
    // Closing can report a late write failure (a full disk on a network file system), which a
    // caller that wrote data must see: false then.
    bool Close();
    void Reset(int fd = -1);

private:
    int m_fd = -1;
};

// read(2) that retries when a signal interrupts it; -1 with errno set on failure.
ssize_t ReadRetrying(int fd, void* buffer, size_t size);
// Writes all of size bytes, retrying after signals and short writes; false with errno set.
bool WriteAll(int fd, const void* data, size_t size);

}  // namespace ztr
