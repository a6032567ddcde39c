// The components of the plug-ins found on disk: one block component per plug-in library that
// exports "main", written with the SDK's component registration, and their removal.
#pragma once

#include <string>

namespace ztr::vst {

// Registers every plug-in of `folder` under `libraryPath`, then every sub-folder's (depth first,
// in the order the file system lists them). A library that cannot be loaded or has no "main" is
// reported in a message box and skipped.
void RegisterFolder(const std::string& folder, const std::string& libraryPath);
// Registers the plug-ins of every plug-in folder (vst_folders.h) under the root library path.
void RegisterAllPlugins();
// Removes every component whose class id has the plug-ins' prefix and whose two ProgIDs are set.
void UnregisterAllPlugins();

}  // namespace ztr::vst
