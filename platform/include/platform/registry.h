// The Win32 registry API and its semantics, stored in SQLite (one database per hive).
//
// The hives are machine.db (HKEY_LOCAL_MACHINE) and user.db (HKEY_CURRENT_USER), both in the folder
// named by ZONTARA_REGISTRY; by default the machine hive lies in registry/ beside the program's
// libraries (lib/zontara/registry) and the user hive in $XDG_CONFIG_HOME/zontara/registry
// (~/.config/zontara/registry). Several processes may read and write them at once; every write is
// one transaction.
//
// HKEY_CLASSES_ROOT is the merged view of HKEY_CURRENT_USER\Software\Classes over
// HKEY_LOCAL_MACHINE\Software\Classes: reads look in the user's part first; writes to an existing
// key go to the hive that holds it (the user's when both do); new keys go machine-wide, as for an
// administrator on Windows; enumeration lists each name once. Deleting a key or value through
// HKEY_CLASSES_ROOT removes it from both hives, so that it is gone from the view.
//
// HKEY_USERS is not supported (ERROR_INVALID_HANDLE). Key and value names are case-insensitive
// (ASCII folding) and case-preserving; paths use backslashes. Enumeration is in the order of the
// folded names. A handle opened below HKEY_CLASSES_ROOT keeps the parts of its key that the two
// hives had when it was opened. A damaged hive file gives ERROR_BADDB and is never rewritten.
#pragma once

#include <string>

#include "platform/types.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_OPTION_BACKUP_RESTORE = 4;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// All functions return ERROR_SUCCESS or a Win32 error code (ERROR_FILE_NOT_FOUND,
// ERROR_MORE_DATA, ERROR_NO_MORE_ITEMS, ERROR_ACCESS_DENIED, ERROR_BADDB ...).
LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className, DWORD options,
                    REGSAM samDesired, void* securityAttributes, PHKEY result, LPDWORD disposition);
LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM samDesired, PHKEY result);
LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegCloseKey(HKEY key);
LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                   DWORD dataSize);
// Sets the default value of subKey (created when missing) to a REG_SZ.
LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD dataSize);
// A null or empty valueName is the key's default value. With a null data, *dataSize receives the
// size; a buffer too small gives ERROR_MORE_DATA and the size needed. REG_SZ and REG_EXPAND_SZ are
// always given out with their terminating zero (REG_MULTI_SZ with both), counted in the size, even
// when the writer stored them without.
LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                     LPDWORD dataSize);
// Reads the default value of subKey as text; *dataSize in bytes including the terminator.
LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, LONG* dataSize);
LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                  LPSTR className, LPDWORD classSize, FILETIME* lastWriteTime);
LONG RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameSize);
LONG RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD reserved,
                  LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG RegQueryInfoKey(HKEY key, LPSTR className, LPDWORD classSize, LPDWORD reserved,
                     LPDWORD subKeys, LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values,
                     LPDWORD maxValueNameLen, LPDWORD maxValueLen, LPDWORD securityDescriptor,
                     FILETIME* lastWriteTime);
// Refused with ERROR_ACCESS_DENIED while the key has subkeys, as on Windows. An empty subKey
// deletes the key of the handle itself (never a predefined root).
LONG RegDeleteKey(HKEY key, LPCSTR subKey);
LONG RegDeleteValue(HKEY key, LPCSTR valueName);
// Deletes a key and everything below it (SHDeleteKey / RegDeleteTree). A null or empty subKey
// deletes the values and subkeys of the key and keeps the key.
LONG RegDeleteTree(HKEY key, LPCSTR subKey);
// Asks the hives to write their journal into the database files; every write is already durable
// against a crash of the process when its call returns.
LONG RegFlushKey(HKEY key);

// Saves the key with all its values and subkeys to a new hive file (a database of the same format
// as the hives). Refused with ERROR_ALREADY_EXISTS when the file exists, as on Windows.
LONG RegSaveKey(HKEY key, LPCSTR file, void* securityAttributes);
// Replaces the values and subkeys of the key by those saved in the file (flags 0). A file that is
// not a saved key gives ERROR_BADDB and changes nothing.
LONG RegRestoreKey(HKEY key, LPCSTR file, DWORD flags);

namespace ztr {

// The folder of the user hive (settings) for this process: ZONTARA_REGISTRY, or
// $XDG_CONFIG_HOME/zontara/registry.
std::string RegistryFolder();
// The folder of the machine hive (component registrations): ZONTARA_REGISTRY, or registry/ beside
// the program's libraries, so that the installation's plug-ins are found without set-up.
std::string MachineRegistryFolder();

// The text of the last registry failure on this thread that the Win32 codes cannot say (for
// example a damaged hive file, naming the file). Empty when there was none.
std::string LastRegistryErrorText();

}  // namespace ztr
