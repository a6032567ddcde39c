#include "freeframe_plugin.h"

#include <dlfcn.h>

namespace ztr::freeframe {

bool PluginLibrary::Open(const std::string& path, std::string* error) {
    Close();
    // Local binding: two plug-ins exporting the same names must not answer for each other.
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        if (error != nullptr) {
            const char* reason = dlerror();
            *error = reason != nullptr ? reason : "unknown error";
        }
        return false;
    }
    m_entry = reinterpret_cast<ff::MainProc>(dlsym(m_handle, ff::kEntryName));
    return true;
}

void PluginLibrary::Close() {
    if (m_handle != nullptr) {
        dlclose(m_handle);
    }
    m_handle = nullptr;
    m_entry = nullptr;
}

ff::MainResult PluginLibrary::Call(std::uint32_t code, void* param, ff::InstanceId instance) {
    if (m_entry == nullptr) {
        return ff::Status(ff::kFail);
    }
    std::lock_guard guard(m_callLock);
    return m_entry(code, param, instance);
}

bool ExportsPlugMain(const std::string& path) {
    PluginLibrary library;
    return library.Open(path, nullptr) && library.Entry() != nullptr;
}

}  // namespace ztr::freeframe
