#include "sdk_location.h"

#include <filesystem>
#include <system_error>

// The installed description's folder relative to the installed programs' folder, given by the
// install rules (GNU install folders may put the libraries below lib/<architecture>).
#ifndef ZTR_INSTALLED_SDK_FOLDER
#define ZTR_INSTALLED_SDK_FOLDER "../lib/cmake/ZontaraSDK"
#endif

namespace ztr::newlib {

namespace fs = std::filesystem;

std::string SdkFolderFor(const std::string& programFolder) {
    if (programFolder.empty()) {
        return {};
    }
    const fs::path folder(programFolder);
    const fs::path installed = (folder / ZTR_INSTALLED_SDK_FOLDER).lexically_normal();
    std::error_code error;
    if (fs::is_regular_file(installed / "ZontaraSDKConfig.cmake", error)) {
        return installed.string();
    }
    return (folder / ".." / "lib" / "cmake" / "ZontaraSDK").lexically_normal().string();
}

std::string SdkFolderOfThisProgram() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return SdkFolderFor(program.parent_path().string());
}

}  // namespace ztr::newlib
