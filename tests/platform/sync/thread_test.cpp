#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sync.h"
#include "platform/thread.h"
#include "platform/thread_scheduling.h"
#include "sync_test_support.h"

namespace {

using ztr::test::Events;
using ztr::test::JoinThread;
using ztr::test::StartThread;

TEST(Thread, ExitCodeIsStillActiveUntilTheEndThenTheResult) {
    Events gate(1, TRUE);
    HANDLE thread = StartThread([&] {
        WaitForSingleObject(gate[0], INFINITE);
        return DWORD{42};
    });
    ASSERT_NE(thread, nullptr);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    SetEvent(gate[0]);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    CloseHandle(thread);
}

TEST(Thread, CreatedSuspendedRunsOnlyAfterResume) {
    std::atomic<bool> ran{false};
    HANDLE thread = StartThread(
        [&] {
            ran = true;
            return DWORD{1};
        },
        CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    EXPECT_FALSE(ran.load());
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(ResumeThread(thread), 0u);
    CloseHandle(thread);
}

TEST(Thread, ExitThreadUnwindsAndSetsTheCode) {
    std::atomic<bool> unwound{false};
    struct SetOnUnwind {
        std::atomic<bool>& flag;
        ~SetOnUnwind() { flag = true; }
    };
    HANDLE thread = StartThread([&]() -> DWORD {
        SetOnUnwind guard{unwound};
        ExitThread(7);
    });
    EXPECT_EQ(JoinThread(thread), 7u);
    EXPECT_TRUE(unwound.load());
}

TEST(Thread, WaitAnyOnThreadsReportsTheOneThatEnded) {
    Events gates(2, TRUE);
    HANDLE threads[2];
    for (DWORD i = 0; i < 2; ++i) {
        threads[i] = StartThread([&, i] { return WaitForSingleObject(gates[i], INFINITE); });
    }
    SetEvent(gates[1]);
    EXPECT_EQ(WaitForMultipleObjects(2, threads, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
    SetEvent(gates[0]);
    EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, INFINITE), WAIT_OBJECT_0);
    for (HANDLE thread : threads) {
        CloseHandle(thread);
    }
}

TEST(Thread, IdsAreNonZeroStableAndUniqueAcrossThreadKinds) {
    const DWORD mine = GetCurrentThreadId();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(GetCurrentThreadId(), mine);
    EXPECT_EQ(GetThreadId(GetCurrentThread()), mine);

    std::set<DWORD> ids{mine};
    for (int i = 0; i < 4; ++i) {
        DWORD reported = 0;
        HANDLE thread = StartThread([] { return GetCurrentThreadId(); }, 0, &reported);
        EXPECT_EQ(GetThreadId(thread), reported);
        EXPECT_EQ(JoinThread(thread), reported);
        EXPECT_TRUE(ids.insert(reported).second);
    }
    DWORD foreign = 0;
    std::thread([&] { foreign = GetCurrentThreadId(); }).join();
    EXPECT_TRUE(ids.insert(foreign).second);
    EXPECT_EQ(ids.count(0), 0u);

    SetLastError(0);
    EXPECT_EQ(GetThreadId(nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Thread, RefusesMissingStartRoutineAndBadHandles) {
    SetLastError(0);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    Events event(1, TRUE);
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeThread(event[0], &code));
    EXPECT_EQ(ResumeThread(event[0]), static_cast<DWORD>(-1));
    EXPECT_FALSE(SetThreadPriority(event[0], THREAD_PRIORITY_NORMAL));
    EXPECT_EQ(GetThreadPriority(event[0]), THREAD_PRIORITY_ERROR_RETURN);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

constexpr int kPriorities[] = {THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,
                               THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                               THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                               THREAD_PRIORITY_TIME_CRITICAL};

// Whether the system grants a change depends on the process's rights; either way the call
// returns, reports a refusal as ERROR_ACCESS_DENIED, and the value set is the value read.
// The size of the process's descriptor table, as the kernel reports it; 0 when it does not.
long DescriptorTableSize() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("FDSize:", 0) == 0) {
            return std::stol(line.substr(7));
        }
    }
    return 0;
}

long OpenDescriptors() {
    const std::filesystem::directory_iterator fds("/proc/self/fd");
    return std::distance(std::filesystem::begin(fds), std::filesystem::end(fds));
}

// The table has room for a large patch's wake descriptors from the library's load on; a caller
// about to start more threads grows it at once, past the soft limit where the hard one allows, and
// keeps no descriptor for it.
TEST(Thread, ReservedWakesGrowTheDescriptorTableAtOnceAndKeepNoDescriptor) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const long nBefore = DescriptorTableSize();
    EXPECT_GE(nBefore, std::min<long>(static_cast<long>(limit.rlim_cur), 1024) / 2);
    const int nLowest = dup(0);
    ASSERT_GE(nLowest, 0);
    close(nLowest);
    const long nOpen = OpenDescriptors();
    const long nWanted =
        std::min<long>(std::max<long>(nBefore, static_cast<long>(limit.rlim_cur)) * 2,
                       static_cast<long>(limit.rlim_max) - 1);
    if (nWanted <= nBefore) {
        GTEST_SKIP() << "the hard descriptor limit leaves the table no room to grow";
    }
    ztr::ReserveThreadWakes(static_cast<size_t>(nWanted - nLowest));
    EXPECT_GE(DescriptorTableSize(), nWanted);
    EXPECT_EQ(OpenDescriptors(), nOpen);
    ztr::ReserveThreadWakes(0);
    EXPECT_EQ(OpenDescriptors(), nOpen);
    setrlimit(RLIMIT_NOFILE, &limit);
}

TEST(ThreadPriority, EveryLevelIsGrantedOrRefusedAndReadBackAsSet) {
    HANDLE thread = StartThread(
        [] {
            DWORD faults = 0;
            for (int priority : kPriorities) {
                SetLastError(0);
                const BOOL set = SetThreadPriority(GetCurrentThread(), priority);
                faults += !set && GetLastError() != static_cast<DWORD>(ERROR_ACCESS_DENIED);
                faults += GetThreadPriority(GetCurrentThread()) != priority;
            }
            return faults;
        },
        CREATE_SUSPENDED);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
    ResumeThread(thread);
    EXPECT_EQ(JoinThread(thread), 0u);
}

TEST(ThreadPriority, OneThreadSetsAnotherAndBadValuesAreRefused) {
    Events gate(1, TRUE);
    HANDLE thread = StartThread([&] { return WaitForSingleObject(gate[0], INFINITE); });
    const BOOL set = SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_TRUE(set || GetLastError() == static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_BELOW_NORMAL);
    for (int bad : {3, -3, 16, THREAD_PRIORITY_ERROR_RETURN}) {
        SetLastError(0);
        EXPECT_FALSE(SetThreadPriority(thread, bad));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_BELOW_NORMAL);
    SetEvent(gate[0]);
    JoinThread(thread);
}

// Drops the calling thread's right to raise priorities (capabilities are per thread on Linux).
bool DropNiceCapability() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    data[CAP_SYS_NICE / 32].effective &= ~(1u << (CAP_SYS_NICE % 32));
    return syscall(SYS_capset, &header, data) == 0;
}

bool RaisingIsRefusedByLimits() {
    rlimit nice{}, realtime{};
    return getrlimit(RLIMIT_NICE, &nice) == 0 && getrlimit(RLIMIT_RTPRIO, &realtime) == 0 &&
           nice.rlim_cur == 0 && realtime.rlim_cur == 0;
}

TEST(ThreadPriority, RefusedRaiseReportsAccessDeniedAndKeepsRunning) {
    if (!RaisingIsRefusedByLimits()) {
        GTEST_SKIP() << "the resource limits let this process raise priorities";
    }
    HANDLE thread = StartThread([]() -> DWORD {
        if (!DropNiceCapability()) {
            return 100;
        }
        DWORD faults = 0;
        SetLastError(0);
        faults += SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL) != FALSE;
        faults += GetLastError() != static_cast<DWORD>(ERROR_ACCESS_DENIED);
        faults += GetThreadPriority(GetCurrentThread()) != THREAD_PRIORITY_TIME_CRITICAL;
        // Back to what the thread really has: nothing to change, so granted.
        faults += SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL) == FALSE;
        // Lowering is always allowed; coming back up is a raise and is refused.
        faults += SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST) == FALSE;
        SetLastError(0);
        faults += SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL) != FALSE;
        faults += GetLastError() != static_cast<DWORD>(ERROR_ACCESS_DENIED);
        return faults;
    });
    EXPECT_EQ(JoinThread(thread), 0u);
}

TEST(PriorityClass, IsGrantedOrRefusedAndReadBackAsSet) {
    HANDLE self = GetCurrentProcess();
    ASSERT_EQ(GetPriorityClass(self), NORMAL_PRIORITY_CLASS);
    for (DWORD priorityClass : {BELOW_NORMAL_PRIORITY_CLASS, HIGH_PRIORITY_CLASS,
                                REALTIME_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS}) {
        SetLastError(0);
        const BOOL set = SetPriorityClass(self, priorityClass);
        EXPECT_TRUE(set || GetLastError() == static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(GetPriorityClass(self), priorityClass);
    }
    SetLastError(0);
    EXPECT_FALSE(SetPriorityClass(self, 0x1234));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    Events notAProcess(1, TRUE);
    EXPECT_FALSE(SetPriorityClass(notAProcess[0], NORMAL_PRIORITY_CLASS));
    EXPECT_EQ(GetPriorityClass(notAProcess[0]), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
