// The application profile: per-user settings under
// HKEY_CURRENT_USER\Software\<company>\<profile name>, read and written by section (a subkey,
// which may itself be a path such as "Documents\Template1") and entry (a value of it), as the
// class library's application object does. A missing section or entry, or one of another type,
// reads as the default. Integers are REG_DWORD, strings REG_SZ, binary data REG_BINARY.
#pragma once

#include <string>
#include <vector>

#include "platform/registry.h"

namespace ztr {

// Sets the company key below Software. Until it is set the profile key is Software\<profile>.
void SetRegistryKey(const char* company);
// Sets the profile name (by default the program's file name).
void SetProfileName(const char* profileName);
// The profile key's path below HKEY_CURRENT_USER: "Software\<company>\<profile>".
std::string GetProfileKeyPath();

// The profile key, and a section's key below it, each created when missing; NULL on failure. The
// caller closes them.
HKEY GetAppRegistryKey();
HKEY GetSectionKey(const char* section);

UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
BOOL WriteProfileInt(const char* section, const char* entry, int value);
std::string GetProfileString(const char* section, const char* entry,
                             const char* defaultValue = nullptr);
// A null entry deletes the section (refused while it has subsections); a null value deletes the
// entry.
BOOL WriteProfileString(const char* section, const char* entry, const char* value);
// FALSE, leaving data empty, when the entry is missing or not binary.
BOOL GetProfileBinary(const char* section, const char* entry, std::vector<BYTE>& data);
BOOL WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT bytes);

}  // namespace ztr
