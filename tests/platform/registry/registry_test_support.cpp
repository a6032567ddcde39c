#include "registry_test_support.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace ztr::test {

ScratchKey::ScratchKey(HKEY root) : root_(root) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ =
        std::string("Software\\ZtrRegistryTest\\") + info->test_suite_name() + "." + info->name();
    for (char& c : path_) {
        if (c == '/')
            c = '_';
    }
    RegDeleteTree(root_, path_.c_str());
    EXPECT_EQ(RegCreateKeyEx(root_, path_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &key_, nullptr),
              ERROR_SUCCESS);
}

ScratchKey::~ScratchKey() {
    RegCloseKey(key_);
    RegDeleteTree(root_, path_.c_str());
}

LONG SetString(HKEY key, const char* name, const std::string& text) {
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1));
}

LONG SetDword(HKEY key, const char* name, DWORD value) {
    return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                         sizeof value);
}

LONG GetValue(HKEY key, const char* name, DWORD& type, std::vector<BYTE>& data) {
    DWORD size = 0;
    if (LONG r = RegQueryValueEx(key, name, nullptr, &type, nullptr, &size))
        return r;
    data.assign(size, 0xCC);
    LONG r = RegQueryValueEx(key, name, nullptr, &type, data.data(), &size);
    data.resize(size);
    return r;
}

std::string GetString(HKEY key, const char* name) {
    DWORD type = 0;
    std::vector<BYTE> data;
    if (GetValue(key, name, type, data) != ERROR_SUCCESS)
        return "<missing>";
    return std::string(reinterpret_cast<const char*>(data.data()));
}

std::vector<std::string> SubkeyNames(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        LONG r = RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (r != ERROR_SUCCESS) {
            EXPECT_EQ(r, ERROR_NO_MORE_ITEMS);
            break;
        }
        names.emplace_back(name, size);
    }
    return names;
}

std::vector<std::string> ValueNames(HKEY key) {
    std::vector<std::string> names;
    char name[1024];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        LONG r = RegEnumValue(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (r != ERROR_SUCCESS) {
            EXPECT_EQ(r, ERROR_NO_MORE_ITEMS);
            break;
        }
        names.emplace_back(name, size);
    }
    return names;
}

bool KeyExists(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outputs {
    std::string out;
    std::string err;
};

std::map<int, Outputs>& Pending() {
    static std::map<int, Outputs> pending;
    return pending;
}

}  // namespace

int StartHelper(const std::vector<std::string>& args, const std::string& registry) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (!registry.empty() && std::strncmp(*e, "ZONTARA_REGISTRY=", 17) == 0)
            continue;
        env.emplace_back(*e);
    }
    if (!registry.empty())
        env.push_back("ZONTARA_REGISTRY=" + registry);
    std::vector<std::string> argv{REGISTRY_HELPER_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argvPtrs;
    for (std::string& a : argv)
        argvPtrs.push_back(a.data());
    argvPtrs.push_back(nullptr);
    std::vector<char*> envPtrs;
    for (std::string& e : env)
        envPtrs.push_back(e.data());
    envPtrs.push_back(nullptr);

    static int counter = 0;
    std::string base = ::testing::TempDir() + "registry_helper_" + std::to_string(getpid()) + "_" +
                       std::to_string(counter++);
    Outputs outputs{base + ".out", base + ".err"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputs.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, outputs.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argvPtrs.data(), envPtrs.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << "cannot start " << argv[0];
    if (rc != 0)
        return -1;
    Pending()[pid] = outputs;
    return pid;
}

ProcessResult WaitHelper(int pid) {
    ProcessResult result;
    if (pid <= 0)
        return result;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    Outputs outputs = Pending()[pid];
    Pending().erase(pid);
    result.out = ReadFile(outputs.out);
    result.err = ReadFile(outputs.err);
    std::remove(outputs.out.c_str());
    std::remove(outputs.err.c_str());
    return result;
}

ProcessResult RunHelper(const std::vector<std::string>& args, const std::string& registry) {
    return WaitHelper(StartHelper(args, registry));
}

}  // namespace ztr::test
