// A benchmark program that is itself the block library (it starts the SDK as a plug-in does when
// it loads), run against a registry folder of its own, made afresh in /tmp and removed at the
// end, so that the keys the blocks read are the ones the benchmark wrote.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/registry.h"
#include "zontara/sdk/sdk_startup.h"

namespace pairedbench {

// A text value (the key's default value for a NULL name), the key made where it is missing.
inline void SetRegistryText(HKEY root, const std::string& path, const char* value,
                            const std::string& text) {
    HKEY key = nullptr;
    RegCreateKeyEx(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueEx(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                  static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
}

// `module` is the program's own (ZTR_THIS_MODULE()); `folderPrefix` names the registry folder
// (/tmp/<prefix>-XXXXXX); `prepareRegistry` writes the keys into it before the SDK starts. Without
// a folder of its own the run does not start: the folder is removed at the end, and a shared one
// (such as /tmp itself) must never be.
inline int RunAsPluginWithRegistry(int argc, char** argv, HINSTANCE module,
                                   const std::string& folderPrefix,
                                   const std::function<void()>& prepareRegistry) {
    std::string pattern = "/tmp/" + folderPrefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "no registry folder %s: %s\n", pattern.c_str(), std::strerror(errno));
        return 1;
    }
    const std::string folder = pattern;
    setenv("ZONTARA_REGISTRY", folder.c_str(), 1);
    prepareRegistry();
    ZtrInitSDK(module);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ZtrDoneSDK();
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace pairedbench
