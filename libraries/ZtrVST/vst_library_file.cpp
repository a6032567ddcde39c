#include "vst_library_file.h"

#include <dlfcn.h>

namespace ztr::vst {

bool PluginLibraryFile::Open(const std::string& path, std::string* error) {
    Close();
    // Local binding: two plug-ins exporting the same names must not answer for each other.
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr && error != nullptr) {
        const char* reason = dlerror();
        *error = reason != nullptr ? reason : "unknown error";
    }
    return m_handle != nullptr;
}

void PluginLibraryFile::Close() {
    if (m_handle != nullptr) {
        dlclose(m_handle);
    }
    m_handle = nullptr;
}

vst2::EntryProc PluginLibraryFile::Entry() const {
    return m_handle != nullptr ? reinterpret_cast<vst2::EntryProc>(dlsym(m_handle, "main"))
                               : nullptr;
}

}  // namespace ztr::vst
