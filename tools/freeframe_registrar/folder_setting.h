// The machine's FreeFrame plug-in folder setting: "FreeFramePluginsPath" under
// HKEY_LOCAL_MACHINE "Software\FreeFrame", read by the FreeFrame host library when it registers
// its components and when it looks for a plug-in.
#pragma once

#include <string>

namespace ztr::freeframe_registrar {

// The folder as it is stored: without a trailing "/", except for the root "/".
std::string StoredFolder(std::string folder);
// Creates the key when needed and stores the folder (as StoredFolder gives it); whether both
// succeeded.
bool RegisterFreeFrameFolder(const std::string& folder);
// Deletes the key with everything below it; success at once when there is no key.
bool UnregisterFreeFrameFolder();

}  // namespace ztr::freeframe_registrar
