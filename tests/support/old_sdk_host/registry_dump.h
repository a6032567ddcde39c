// Reading what registration left under HKEY_CLASSES_ROOT.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace oldsdktest {

// Every key below `key` (relative to HKEY_CLASSES_ROOT), itself included, and every value, one
// line each: "path" for a key, "path|name=text" for a string value ("@" names the default value),
// "path|name=#number" for a DWORD. Paths are given relative to `key`, sorted; empty when the key
// does not exist.
std::vector<std::string> DumpTree(const std::string& key);

// The value as text (a DWORD as "#number"); nothing when the key or the value is missing. An
// empty name is the default value.
std::optional<std::string> ReadValue(const std::string& key, const std::string& name = "");

bool KeyExists(const std::string& key);

}  // namespace oldsdktest
