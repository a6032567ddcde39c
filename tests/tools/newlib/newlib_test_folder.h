// What tells that the generator left a folder alone: the folder's listing before and after.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "tool_files.h"

namespace newlibtest {

// The listing of a folder: names and contents.
inline std::string Snapshot(const std::filesystem::path& folder) {
    std::string all;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        all += entry.path().string() + "\n" +
               (entry.is_regular_file() ? tooltest::ReadText(entry.path()) : std::string()) + "\n";
    }
    return all;
}

}  // namespace newlibtest
