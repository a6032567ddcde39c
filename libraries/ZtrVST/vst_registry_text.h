// A string value of the registry, as the plug-in registration and the host block read them.
#pragma once

#include <string>

#include "platform/registry.h"

namespace ztr::vst {

// The value `valueName` (NULL: the default value) of root\key, read up to 1024 characters; empty
// when the key or value is missing or not a string.
std::string RegistryText(HKEY root, const std::string& key, const char* valueName);

}  // namespace ztr::vst
