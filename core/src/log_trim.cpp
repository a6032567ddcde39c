#include "zontara/core/log_trim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr LONGLONG kFourGigabytes = 0x100000000LL;

class CFd {
public:
    explicit CFd(int fd) : m_fd(fd) {}
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    ~CFd() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    // Closing can report a late write failure, which the copy's result must show.
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

ssize_t ReadSome(int fd, char* buffer, size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Copies from the source's current position to its end, after the given bytes already read.
bool CopyRest(int source, const char* pending, size_t pendingSize,
              const std::string& strDestination) {
    CFd destination(::open(strDestination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!destination.Valid()) {
        return false;
    }
    if (!WriteAll(destination.Get(), pending, pendingSize)) {
        return false;
    }
    std::vector<char> buffer(kChunk);
    for (;;) {
        const ssize_t got = ReadSome(source, buffer.data(), buffer.size());
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        if (!WriteAll(destination.Get(), buffer.data(), static_cast<size_t>(got))) {
            return false;
        }
    }
    return destination.Close();
}

}  // namespace

BOOL TrimLogFile(const std::string& strSource, const std::string& strDestination,
                 LONGLONG nLimitBytes) {
    CFd source(::open(strSource.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.Valid()) {
        return errno == ENOENT ? TRUE : FALSE;
    }
    struct stat info {};
    if (::fstat(source.Get(), &info) != 0) {
        return FALSE;
    }
    const LONGLONG size = info.st_size;
    const LONGLONG limit = std::max<LONGLONG>(nLimitBytes, 0);
    if (size <= limit) {
        return CopyRest(source.Get(), nullptr, 0, strDestination) ? TRUE : FALSE;
    }
    if (size >= kFourGigabytes) {
        return FALSE;
    }
    if (::lseek(source.Get(), static_cast<off_t>(size - limit), SEEK_SET) < 0) {
        return FALSE;
    }
    // Skip to the first line start among the last limit bytes.
    std::vector<char> buffer(kChunk);
    for (;;) {
        const ssize_t got = ReadSome(source.Get(), buffer.data(), buffer.size());
        if (got < 0) {
            return FALSE;
        }
        if (got == 0) {
            // No line start inside the limit: keep nothing rather than a torn line.
            return CopyRest(source.Get(), nullptr, 0, strDestination) ? TRUE : FALSE;
        }
        const char* end = buffer.data() + got;
        const char* lf = static_cast<const char*>(std::memchr(buffer.data(), '\n', got));
        if (lf != nullptr) {
            return CopyRest(source.Get(), lf + 1, static_cast<size_t>(end - (lf + 1)),
                            strDestination)
                       ? TRUE
                       : FALSE;
        }
    }
}
