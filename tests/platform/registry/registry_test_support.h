// Small helpers shared by the registry tests.
#pragma once

#include <string>
#include <vector>

#include "platform/registry.h"

namespace ztr::test {

// A key below HKEY_CURRENT_USER\Software\ZtrRegistryTest named after the running test, emptied
// before the test and deleted after it.
class ScratchKey {
public:
    explicit ScratchKey(HKEY root = HKEY_CURRENT_USER);
    ~ScratchKey();
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;

    HKEY handle() const { return key_; }
    const std::string& path() const { return path_; }

private:
    HKEY root_;
    std::string path_;
    HKEY key_ = nullptr;
};

LONG SetString(HKEY key, const char* name, const std::string& text);
LONG SetDword(HKEY key, const char* name, DWORD value);
// The value as presented by RegQueryValueEx (with its terminator for strings), or the error.
LONG GetValue(HKEY key, const char* name, DWORD& type, std::vector<BYTE>& data);
std::string GetString(HKEY key, const char* name);
std::vector<std::string> SubkeyNames(HKEY key);
std::vector<std::string> ValueNames(HKEY key);
bool KeyExists(HKEY root, const std::string& path);

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
// Starts the helper program with the arguments (and ZONTARA_REGISTRY replaced when registry is
// not empty) without waiting; Wait collects it.
int StartHelper(const std::vector<std::string>& args, const std::string& registry = {});
ProcessResult WaitHelper(int pid);
ProcessResult RunHelper(const std::vector<std::string>& args, const std::string& registry = {});

}  // namespace ztr::test
