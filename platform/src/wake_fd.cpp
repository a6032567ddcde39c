#include "wake_fd.h"

#include "platform/thread_scheduling.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

namespace ztr::kernel {
namespace {

// Every thread that waits holds a descriptor, so a large patch can pass the usual soft limit of
// 1024 while the hard limit is far higher. The layer never uses select(), so the soft limit may be
// lifted; it is done the first time the limit is met.
bool LiftDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) {
        return false;
    }
    limit.rlim_cur = limit.rlim_max;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

}  // namespace

bool WakeFd::Open() {
    fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd_ < 0 && errno == EMFILE && LiftDescriptorLimit()) {
        fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    }
    return fd_ >= 0;
}

void WakeFd::Close() {
    if (fd_ >= 0) {
        close(fd_);
    }
    fd_ = -1;
}

void WakeFd::Signal() const {
    const std::uint64_t one = 1;
    // Cannot block or fail short of 2^64 - 1 pending signals.
    while (write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void WakeFd::Drain() const {
    std::uint64_t count = 0;
    while (read(fd_, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

}  // namespace ztr::kernel

namespace ztr {

void ReserveThreadWakes(size_t nThreads) {
    if (nThreads == 0) {
        return;
    }
    // New descriptors take the lowest free numbers: a duplicate nThreads above the lowest free
    // one grows the table to hold them all, and is closed at once.
    const int lowest = eventfd(0, EFD_CLOEXEC);
    if (lowest < 0) {
        return;
    }
    const int above = lowest + static_cast<int>(std::min<size_t>(
                                   nThreads, INT_MAX - static_cast<size_t>(lowest)));
    int high = fcntl(lowest, F_DUPFD_CLOEXEC, above);
    // Past the soft limit: lifted as a wait's descriptor would lift it.
    if (high < 0 && errno == EINVAL && kernel::LiftDescriptorLimit()) {
        high = fcntl(lowest, F_DUPFD_CLOEXEC, above);
    }
    if (high >= 0) {
        close(high);
    }
    close(lowest);
}

namespace {

// Growing the table while the process has no other thread costs no wait at all, so the room a
// patch of hundreds of active blocks needs is made as the library loads: a table of the soft limit,
// at most 1024. Half of it is asked for, which the kernel rounds up to the whole (its tables grow
// by doublings), so that the ask never reaches the limit and never lifts it.
constexpr rlim_t kTableAtLoad = 1024;
const bool g_bRoomAtLoad = [] {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        ReserveThreadWakes(static_cast<size_t>(std::min(limit.rlim_cur, kTableAtLoad) / 2));
    }
    return true;
}();

}  // namespace

}  // namespace ztr
