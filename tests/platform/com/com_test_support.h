// Helpers shared by the COM runtime's tests.
#pragma once

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com.h"
#include "platform/registry.h"

namespace comtest {

// Initialises COM on the calling thread for the scope.
class ComScope {
public:
    ComScope() { result_ = CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
    ~ComScope() {
        if (SUCCEEDED(result_))
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT result_;
};

inline bool IsLoaded(const char* path) {
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

inline bool SetDefaultText(const std::string& key, const std::string& text) {
    return RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, text.c_str(),
                       static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

inline std::string DefaultText(const std::string& key) {
    char data[1024] = {};
    LONG size = sizeof data;
    if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), data, &size) != ERROR_SUCCESS)
        return "<missing>";
    return data;
}

inline bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A file name in a folder of this test process's own, removed when the process ends.
inline std::string ScratchPath(const std::string& name) {
    struct Folder {
        Folder() {
            std::string pattern = ::testing::TempDir() + "ztr-com-XXXXXX";
            if (mkdtemp(pattern.data()) != nullptr)
                path = pattern;
        }
        ~Folder() {
            if (!path.empty()) {
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
        }
        std::string path;
    };
    static Folder folder;
    return folder.path + "/" + name;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the registration tool with the given arguments (it inherits ZONTARA_REGISTRY).
inline ToolRun RunRegsvr(const std::vector<std::string>& arguments) {
    const std::string base = ScratchPath("regsvr-run");
    std::string command = Quoted(ZTR_REGSVR_PATH);
    // Appended piece by piece: GCC 12 at -O3 takes a literal put before a temporary string for an
    // overlapping copy (a false -Wrestrict).
    for (const std::string& argument : arguments) {
        command += ' ';
        command += Quoted(argument);
    }
    command += " >";
    command += Quoted(base + ".out");
    command += " 2>";
    command += Quoted(base + ".err");
    ToolRun run;
    int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(base + ".out");
    run.err = ReadFile(base + ".err");
    return run;
}

}  // namespace comtest
