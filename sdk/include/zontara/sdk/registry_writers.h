// The low-level registry writers of component registration, all on HKEY_CLASSES_ROOT (key paths
// are relative to it), and the class id's registry text.
#pragma once

#include "platform/guid.h"
#include "platform/registry.h"
#include "platform/types.h"

// Bytes of a class id's registry text with its terminating zero:
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
inline constexpr int CLSID_STRING_SIZE = 39;

// Creates key\subkey (key alone when subkey is NULL), opening it when it exists, and sets its
// default value to text as REG_SZ (with the terminating zero) when text is not NULL. TRUE on
// success.
BOOL ZtrSetKeyAndValue(LPCSTR key, LPCSTR subkey, LPCSTR text);
// The same with a REG_DWORD default value.
BOOL ZtrSetKeyAndDword(LPCSTR key, LPCSTR subkey, DWORD value);
// Opens an existing key and writes the named REG_SZ value; FALSE when the key cannot be opened or
// the value not written.
BOOL ZtrSetStringValue(LPCSTR key, LPCSTR name, LPCSTR text);
// The same with a REG_DWORD value.
BOOL ZtrSetDwordValue(LPCSTR key, LPCSTR name, DWORD value);
// Deletes parent\key with all its subkeys. ERROR_SUCCESS, the error of opening the key (for
// example ERROR_FILE_NOT_FOUND), or the error of the first subkey that cannot be deleted.
LONG ZtrDeleteKeyTree(HKEY parent, LPCSTR key);
// The registry text of *guid in buffer; FALSE, with nothing written, when size is below
// CLSID_STRING_SIZE or guid is NULL.
BOOL ZtrClsidToString(const GUID* guid, char* buffer, int size);
