// GUIDs as the generated sources write them.
#pragma once

#include <string>

#include "platform/guid.h"

namespace ztr::newlib {

// A new GUID, 36 characters grouped 8-4-4-4-12 (no braces), upper case.
std::string NewGuidText();
// The C initializer of a GUID given in registry form (with or without braces):
// "0xXXXXXXXX, 0xXXXX, 0xXXXX, { 0xXX, ... 0xXX} "; empty for a text that is no GUID.
std::string GuidInitializer(const std::string& registryText);
// The registry form, with braces.
std::string RegistryText(const GUID& guid);

}  // namespace ztr::newlib
