#include "zontara/core/log_trim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/file_descriptor.h"

namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr LONGLONG kFourGigabytes = 0x100000000LL;

// Copies from the source's current position to its end, after the given bytes already read.
bool CopyRest(int source, const char* pending, size_t pendingSize,
              const std::string& strDestination) {
    ztr::CFileDescriptor destination(
        ::open(strDestination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!destination.Valid()) {
        return false;
    }
    if (!ztr::WriteAll(destination.Get(), pending, pendingSize)) {
        return false;
    }
    std::vector<char> buffer(kChunk);
    for (;;) {
        const ssize_t got = ztr::ReadRetrying(source, buffer.data(), buffer.size());
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        if (!ztr::WriteAll(destination.Get(), buffer.data(), static_cast<size_t>(got))) {
            return false;
        }
    }
    return destination.Close();
}

}  // namespace

BOOL TrimLogFile(const std::string& strSource, const std::string& strDestination,
                 LONGLONG nLimitBytes) {
    ztr::CFileDescriptor source(::open(strSource.c_str(), O_RDONLY | O_CLOEXEC));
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
        const ssize_t got = ztr::ReadRetrying(source.Get(), buffer.data(), buffer.size());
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
