// Where a new block library finds the SDK description (ZontaraSDKConfig.cmake) by default: the
// installation's own when ztr-newlib runs installed, the build tree's when it runs from there.
#pragma once

#include <string>

namespace ztr::newlib {

// For a program in programFolder: programFolder/<the installed description's place relative to
// the installed programs> when the description is there, else the build tree's
// programFolder/../lib/cmake/ZontaraSDK. Empty for an empty programFolder.
std::string SdkFolderFor(const std::string& programFolder);

// SdkFolderFor the folder of the running program.
std::string SdkFolderOfThisProgram();

}  // namespace ztr::newlib
