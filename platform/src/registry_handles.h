// Registry handles: the predefined roots and a table of open keys.
//
// A handle is a number, never a pointer to the key, so that a handle used after RegCloseKey (or
// never opened) is refused with ERROR_INVALID_HANDLE instead of touching freed memory. The table
// hands out shared references: a key closed on one thread while another uses it stays alive until
// that use ends.
#pragma once

#include <memory>

#include "platform/registry.h"
#include "registry_key.h"

namespace ztr::reg {

// The key of a handle, or null with ERROR_INVALID_HANDLE in `error` (HKEY_USERS included).
std::shared_ptr<OpenKey> LookUpKey(HKEY key, LONG& error);
HKEY AddHandle(std::shared_ptr<OpenKey> key);
// False when the handle was not open.
bool RemoveHandle(HKEY key);
bool IsPredefinedKey(HKEY key);

}  // namespace ztr::reg
