// Several processes on the same hives: persistence, concurrent writers, damaged files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "registry_test_support.h"

namespace {

// The value-name prefix of writer p: "P" and its number, appended to rather than put after a
// literal: GCC 12 at -O3 takes a literal put before a temporary string for an overlapping copy (a
// false -Wrestrict).
std::string WriterPrefix(int p) {
    std::string prefix(1, 'P');
    prefix += std::to_string(p);
    return prefix;
}

using ztr::test::GetString;
using ztr::test::RunHelper;
using ztr::test::ScratchKey;
using ztr::test::SetString;
using ztr::test::StartHelper;
using ztr::test::WaitHelper;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh registry folder of its own for a helper process.
std::string FreshFolder(const char* name) {
    std::string folder = ztr::RegistryFolder() + "/" + name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST(RegistryProcesses, WritesOfOneProcessAreSeenByTheNext) {
    ScratchKey scratch;
    auto child = RunHelper({"set", "HKCU", scratch.path() + "\\FromChild", "Text", "hello"});
    ASSERT_EQ(child.exitCode, 0) << child.out << child.err;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(scratch.handle(), "FromChild", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(GetString(key, "Text"), "hello");
    RegCloseKey(key);

    ASSERT_EQ(SetString(scratch.handle(), "FromParent", "world"), ERROR_SUCCESS);
    auto reader = RunHelper({"get", "HKCU", scratch.path(), "FromParent"});
    EXPECT_EQ(reader.exitCode, 0) << reader.err;
    EXPECT_EQ(reader.out, "world\n");

    // The machine hive, and the classes view that spans both, likewise.
    child = RunHelper({"set", "HKCR", "ZtrProcessTest\\Key", "", "registered"});
    ASSERT_EQ(child.exitCode, 0) << child.out << child.err;
    char text[32];
    LONG size = sizeof text;
    ASSERT_EQ(
        RegQueryValue(HKEY_LOCAL_MACHINE, "Software\\Classes\\ZtrProcessTest\\Key", text, &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(text, "registered");
    RegDeleteTree(HKEY_CLASSES_ROOT, "ZtrProcessTest");
}

TEST(RegistryProcesses, ConcurrentWritersLoseNothing) {
    constexpr int kProcesses = 8;
    constexpr int kValues = 200;
    ScratchKey scratch;
    std::vector<int> pids;
    for (int p = 0; p < kProcesses; ++p)
        pids.push_back(
            StartHelper({"write", scratch.path(), WriterPrefix(p), std::to_string(kValues)}));
    for (int pid : pids) {
        auto result = WaitHelper(pid);
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    }
    DWORD values = 0;
    DWORD subKeys = 0;
    ASSERT_EQ(RegQueryInfoKey(scratch.handle(), nullptr, nullptr, nullptr, &subKeys, nullptr,
                              nullptr, &values, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, static_cast<DWORD>(kProcesses * kValues));
    EXPECT_EQ(subKeys, static_cast<DWORD>(kProcesses));
    for (int p = 0; p < kProcesses; ++p) {
        std::string prefix = WriterPrefix(p);
        HKEY own = nullptr;
        ASSERT_EQ(RegOpenKeyEx(scratch.handle(), prefix.c_str(), 0, KEY_READ, &own), ERROR_SUCCESS);
        for (int i = 0; i < kValues; ++i) {
            DWORD shared = ~0u;
            DWORD mine = ~0u;
            DWORD size = sizeof shared;
            std::string name = prefix + "_" + std::to_string(i);
            ASSERT_EQ(RegQueryValueEx(scratch.handle(), name.c_str(), nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(&shared), &size),
                      ERROR_SUCCESS)
                << name;
            name = "v_" + std::to_string(i);
            ASSERT_EQ(RegQueryValueEx(own, name.c_str(), nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(&mine), &size),
                      ERROR_SUCCESS);
            EXPECT_EQ(shared, static_cast<DWORD>(i));
            EXPECT_EQ(mine, static_cast<DWORD>(i));
        }
        RegCloseKey(own);
    }
}

TEST(RegistryProcesses, ProcessesStartingOnAnEmptyFolderTogetherShareOneHive) {
    std::string folder = FreshFolder("fresh");
    std::vector<int> pids;
    for (int p = 0; p < 6; ++p)
        pids.push_back(StartHelper({"write", "Software\\Fresh", WriterPrefix(p), "20"}, folder));
    for (int pid : pids) {
        auto result = WaitHelper(pid);
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    }
    auto count = RunHelper({"count", "Software\\Fresh"}, folder);
    EXPECT_EQ(count.out, "120\n") << count.err;
    std::filesystem::remove_all(folder);
}

TEST(RegistryProcesses, ADamagedHiveIsReportedOnceNamingItAndLeftUntouched) {
    std::string folder = FreshFolder("damaged");
    std::string userHive = folder + "/user.db";
    std::string garbage;
    for (int i = 0; i < 8192; ++i)
        garbage.push_back(static_cast<char>((i * 7919) % 251));
    std::ofstream(userHive, std::ios::binary) << garbage;

    auto probe = RunHelper({"probe", "HKCU"}, folder);
    EXPECT_EQ(Occurrences(probe.out, "open 1009: registry hive \"" + userHive + "\""), 3u)
        << probe.out;
    EXPECT_NE(probe.out.find("create 1009"), std::string::npos) << probe.out;
    EXPECT_NE(probe.out.find("set 1009"), std::string::npos) << probe.out;
    EXPECT_EQ(Occurrences(probe.err, userHive), 1u) << probe.err;
    EXPECT_EQ(ReadFile(userHive), garbage);

    // The classes view needs both hives, so it fails too; the machine hive alone still works.
    probe = RunHelper({"probe", "HKCR"}, folder);
    EXPECT_NE(probe.out.find("open 1009"), std::string::npos) << probe.out;
    auto machine = RunHelper({"set", "HKLM", "Software\\Works", "v", "yes"}, folder);
    EXPECT_EQ(machine.exitCode, 0) << machine.out;
    EXPECT_EQ(ReadFile(userHive), garbage);
    std::filesystem::remove_all(folder);
}

TEST(RegistryProcesses, ADatabaseOfAnotherKindIsNotTakenOver) {
    std::string folder = FreshFolder("foreign");
    std::string machineHive = folder + "/machine.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(machineHive.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE photos(id INTEGER, path TEXT);", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    std::string before = ReadFile(machineHive);

    auto probe = RunHelper({"probe", "HKLM"}, folder);
    EXPECT_EQ(Occurrences(probe.out, "open 1009: registry hive \"" + machineHive + "\""), 3u)
        << probe.out;
    EXPECT_EQ(Occurrences(probe.err, machineHive), 1u) << probe.err;
    EXPECT_EQ(ReadFile(machineHive), before);
    std::filesystem::remove_all(folder);
}

}  // namespace
