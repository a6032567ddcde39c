// Threads of one process reading and writing at once, on their own and on shared handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry.h"
#include "registry_test_support.h"

namespace {

using ztr::test::ScratchKey;
using ztr::test::SetDword;
using ztr::test::SubkeyNames;

// How many times this process has the file named so open (each hive connection holds its own).
int OpenCount(const std::string& fileName) {
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code unreadable;
        const std::filesystem::path target = std::filesystem::read_symlink(entry, unreadable);
        if (!unreadable && target.filename() == fileName)
            ++count;
    }
    return count;
}

DWORD ReadDword(HKEY key, const char* name, LONG& result) {
    DWORD value = 0;
    DWORD size = sizeof value;
    result = RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    return value;
}

TEST(RegistryThreads, WritersAndReadersOnSharedAndOwnKeys) {
    constexpr int kWriters = 6;
    constexpr int kReaders = 4;
    constexpr int kValues = 100;
    ScratchKey scratch;
    ASSERT_EQ(SetDword(scratch.handle(), "Setting", 42), ERROR_SUCCESS);
    std::atomic<int> failures{0};
    std::atomic<bool> writing{true};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            HKEY own = nullptr;
            std::string name = "Writer" + std::to_string(w);
            if (RegCreateKey(scratch.handle(), name.c_str(), &own) != ERROR_SUCCESS) {
                ++failures;
                return;
            }
            for (int i = 0; i < kValues; ++i) {
                // Appended to, not put after a literal: GCC 12 at -O3 takes a literal put before
                // a temporary string for an overlapping copy (a false -Wrestrict).
                std::string value = "v";
                value += std::to_string(i);
                if (SetDword(own, value.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS)
                    ++failures;
                // The shared handle of the scratch key is used by every thread.
                if (SetDword(scratch.handle(), (name + value).c_str(), 1) != ERROR_SUCCESS)
                    ++failures;
            }
            RegCloseKey(own);
        });
    }
    for (int r = 0; r < kReaders; ++r) {
        threads.emplace_back([&] {
            while (writing) {
                DWORD value = 0;
                DWORD size = sizeof value;
                if (RegQueryValueEx(scratch.handle(), "Setting", nullptr, nullptr,
                                    reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
                    value != 42)
                    ++failures;
                char name[64];
                DWORD nameSize = sizeof name;
                LONG result = RegEnumKeyEx(scratch.handle(), 0, name, &nameSize, nullptr, nullptr,
                                           nullptr, nullptr);
                if (result != ERROR_SUCCESS && result != ERROR_NO_MORE_ITEMS)
                    ++failures;
            }
        });
    }
    for (int w = 0; w < kWriters; ++w)
        threads[w].join();
    writing = false;
    for (std::size_t t = kWriters; t < threads.size(); ++t)
        threads[t].join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(SubkeyNames(scratch.handle()).size(), static_cast<std::size_t>(kWriters));
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKey(scratch.handle(), nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, &values, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, static_cast<DWORD>(1 + kWriters * kValues));
}

TEST(RegistryThreads, AHandleOpenedOnOneThreadWorksOnAnother) {
    ScratchKey scratch;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(scratch.handle(), "Handed", &key), ERROR_SUCCESS);
    LONG written = -1;
    std::thread([&] { written = SetDword(key, "x", 5); }).join();
    EXPECT_EQ(written, ERROR_SUCCESS);
    LONG closed = -1;
    std::thread([&] { closed = RegCloseKey(key); }).join();
    EXPECT_EQ(closed, ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

// A thread that has finished its registry calls keeps no connection: threads that stay alive
// after reading in turn share the idle ones, where one each would open the hive once a thread.
TEST(RegistryThreads, ThreadsThatReadInTurnShareTheirConnection) {
    constexpr int kThreads = 48;
    ScratchKey scratch;
    ASSERT_EQ(SetDword(scratch.handle(), "Setting", 7), ERROR_SUCCESS);
    // Connections earlier calls of the process left idle are there to be shared.
    const int before = OpenCount("user.db");
    std::mutex turn;
    std::atomic<int> failures{0};
    std::atomic<int> finished{0};
    std::atomic<bool> leave{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            {
                std::lock_guard inTurn(turn);
                LONG result = ERROR_SUCCESS;
                if (ReadDword(scratch.handle(), "Setting", result) != 7 || result != ERROR_SUCCESS)
                    ++failures;
            }
            ++finished;
            while (!leave.load())
                std::this_thread::yield();
        });
    }
    while (finished.load() < kThreads)
        std::this_thread::yield();
    const int open = OpenCount("user.db");
    leave = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GE(open, 1);
    EXPECT_LE(open, std::max(before, 1))
        << "connections to the user hive with " << kThreads << " threads alive";
}

// Connections pass from thread to thread: each read, on whichever connection it is lent, sees the
// write another thread committed just before, and many threads starting at once all read right.
TEST(RegistryThreads, EveryReadSeesTheWriteBeforeItWhateverThreadMadeIt) {
    constexpr int kThreads = 8;
    constexpr int kSteps = 400;
    ScratchKey scratch;
    ASSERT_EQ(SetDword(scratch.handle(), "Counter", 0), ERROR_SUCCESS);
    std::atomic<int> step{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (;;) {
                int now = step.load(std::memory_order_acquire);
                if (now >= kSteps)
                    return;
                if (now % kThreads != t) {
                    // The threads not in turn read too, so that connections change hands often.
                    LONG result = ERROR_SUCCESS;
                    if (ReadDword(scratch.handle(), "Counter", result) < static_cast<DWORD>(now) ||
                        result != ERROR_SUCCESS)
                        ++failures;
                    continue;
                }
                LONG result = ERROR_SUCCESS;
                if (ReadDword(scratch.handle(), "Counter", result) != static_cast<DWORD>(now) ||
                    result != ERROR_SUCCESS)
                    ++failures;
                if (SetDword(scratch.handle(), "Counter", static_cast<DWORD>(now + 1)) !=
                    ERROR_SUCCESS)
                    ++failures;
                step.store(now + 1, std::memory_order_release);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    LONG result = ERROR_SUCCESS;
    EXPECT_EQ(ReadDword(scratch.handle(), "Counter", result), static_cast<DWORD>(kSteps));
}

}  // namespace
