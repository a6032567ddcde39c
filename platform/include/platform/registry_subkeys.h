// Reading a whole level of the registry at once: every subkey of a key together with the default
// values of its own subkeys (a class key's Version, ProgID, InprocServer32 ...), in one query per
// hive instead of an open and a read per value, each its own transaction.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/registry.h"

namespace ztr {

struct RegistryDefaultValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;  // as stored: a string is not given a terminating zero here
};

struct RegistrySubkeyDefaults {
    std::string name;  // the subkey's own name
    // Those of its subkeys that have a default value, by folded name, with that value.
    std::map<std::string, RegistryDefaultValue> subkeys;
};

// Every subkey of key\subKey that has subkeys with default values, by folded name (see
// RegFoldName). In HKEY_CLASSES_ROOT the user's values hide the machine's, as single reads do.
// Fails as RegOpenKeyEx does when key\subKey cannot be opened.
LONG RegReadSubkeyDefaults(HKEY key, LPCSTR subKey,
                           std::unordered_map<std::string, RegistrySubkeyDefaults>& out);

struct RegistrySubkeyList {
    std::string name;                // the subkey's own name
    std::vector<std::string> names;  // the names below its list key, sorted
};

// For every subkey S of key\subKey that has a subkey `list` with subkeys of its own (a class key's
// "Implemented Categories"), by folded name of S: the names of the subkeys of S\list; with `only`
// given, just that name, and just the subkeys whose list has it. One query per hive; in
// HKEY_CLASSES_ROOT a name is there when either hive has it.
LONG RegReadSubkeyLists(HKEY key, LPCSTR subKey, LPCSTR list,
                        std::map<std::string, RegistrySubkeyList>& out, LPCSTR only = nullptr);

// A name as the registry compares names: ASCII letters in lower case.
std::string RegFoldName(std::string_view name);

}  // namespace ztr
