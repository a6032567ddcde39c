// Threads of one process reading and writing at once, on their own and on shared handles.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry.h"
#include "registry_test_support.h"

namespace {

using ztr::test::ScratchKey;
using ztr::test::SetDword;
using ztr::test::SubkeyNames;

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

}  // namespace
