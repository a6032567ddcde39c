#include "zontara/core/log_trim.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/system_file.h"

namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr LONGLONG kFourGigabytes = 0x100000000LL;

// The log may be named as a device (/dev/null) as well as a file; a pipe with nobody at its other
// end is refused by the helper instead of holding the program up.
constexpr unsigned kAnyLog = ztr::kOpenAnyKind;

// Copies from the source's current position to its end, after the given bytes already read.
bool CopyRest(ztr::CSystemFile& source, const char* pending, size_t pendingSize,
              const std::string& strDestination) {
    ztr::CSystemFile destination;
    if (!destination.Open(strDestination, ztr::kOpenReplace | kAnyLog) ||
        !destination.Write(pending, pendingSize)) {
        return false;
    }
    std::vector<char> buffer(kChunk);
    for (;;) {
        size_t got = 0;
        if (!source.Read(buffer.data(), buffer.size(), &got)) {
            return false;
        }
        if (got == 0) {
            break;
        }
        if (!destination.Write(buffer.data(), got)) {
            return false;
        }
    }
    return destination.Close();
}

}  // namespace

BOOL TrimLogFile(const std::string& strSource, const std::string& strDestination,
                 LONGLONG nLimitBytes) {
    ztr::CSystemFile source;
    if (!source.Open(strSource, ztr::kOpenRead | kAnyLog)) {
        return source.GetErrorCode() == ENOENT ? TRUE : FALSE;
    }
    const LONGLONG size = source.GetSize();
    if (size < 0) {
        return FALSE;
    }
    const LONGLONG limit = std::max<LONGLONG>(nLimitBytes, 0);
    if (size <= limit) {
        return CopyRest(source, nullptr, 0, strDestination) ? TRUE : FALSE;
    }
    if (size >= kFourGigabytes) {
        return FALSE;
    }
    if (source.Seek(size - limit) < 0) {
        return FALSE;
    }
    // Skip to the first line start among the last limit bytes.
    std::vector<char> buffer(kChunk);
    for (;;) {
        size_t got = 0;
        if (!source.Read(buffer.data(), buffer.size(), &got)) {
            return FALSE;
        }
        if (got == 0) {
            // No line start inside the limit: keep nothing rather than a torn line.
            return CopyRest(source, nullptr, 0, strDestination) ? TRUE : FALSE;
        }
        const char* end = buffer.data() + got;
        const char* lf = static_cast<const char*>(std::memchr(buffer.data(), '\n', got));
        if (lf != nullptr) {
            return CopyRest(source, lf + 1, static_cast<size_t>(end - (lf + 1)), strDestination)
                       ? TRUE
                       : FALSE;
        }
    }
}
