// One plug-in library opened for as long as the object lives, and calls into its plugMain. Calls
// are serialised: the GUI thread hands parameters to the instance the scheduler thread processes
// frames with.
#pragma once

#include <mutex>
#include <string>

#include "freeframe_abi.h"

namespace ztr::freeframe {

class PluginLibrary {
public:
    PluginLibrary() = default;
    ~PluginLibrary() { Close(); }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // False with the loader's reason in *error when the file cannot be loaded.
    bool Open(const std::string& path, std::string* error);
    void Close();
    bool IsOpen() const { return m_handle != nullptr; }
    // The exported plugMain, or null.
    ff::MainProc Entry() const { return m_entry; }

    // plugMain(code, param, instance); a failure status when there is no entry point.
    ff::MainResult Call(std::uint32_t code, void* param = nullptr, ff::InstanceId instance = 0);
    // Whether the answer is the failure status.
    static bool Failed(ff::MainResult result) { return ff::Code(result) == ff::kFail; }

private:
    void* m_handle = nullptr;
    ff::MainProc m_entry = nullptr;
    std::mutex m_callLock;
};

// Whether the file loads and exports plugMain (the library is closed again).
bool ExportsPlugMain(const std::string& path);

}  // namespace ztr::freeframe
