// One plug-in library opened for as long as the object lives, and its "main" entry point.
#pragma once

#include <string>

#include "vst2_abi.h"

namespace ztr::vst {

class PluginLibraryFile {
public:
    PluginLibraryFile() = default;
    ~PluginLibraryFile() { Close(); }
    PluginLibraryFile(const PluginLibraryFile&) = delete;
    PluginLibraryFile& operator=(const PluginLibraryFile&) = delete;

    // False with the loader's reason in *error when the file cannot be loaded.
    bool Open(const std::string& path, std::string* error);
    void Close();
    // The exported "main", or null.
    vst2::EntryProc Entry() const;

private:
    void* m_handle = nullptr;
};

}  // namespace ztr::vst
