// The components of the plug-ins found on disk: one block component per plug-in library that
// exports plugMain, written with the SDK's component registration, and their removal.
#pragma once

#include <string>

namespace ztr::freeframe {

// Registers every plug-in of `folder` under `category`, then every sub-folder's, depth first and
// in name order. Libraries that do not load or lack plugMain are skipped without a word.
void RegisterFolder(const std::string& folder, const std::string& category);
// Registers the plug-ins of every plug-in folder (freeframe_folders.h) under the root category.
void RegisterAllPlugins();
// Removes every component whose class id has the plug-ins' prefix and whose two ProgIDs are set.
void UnregisterAllPlugins();

}  // namespace ztr::freeframe
