// Pieces of the component categories manager shared between its source files.
#pragma once

#include <string>
#include <vector>

#include "platform/catreg.h"
#include "platform/registry.h"

namespace ztr::catreg {

inline constexpr const char* kCategoriesKey = "Component Categories";
inline constexpr const char* kImplementedKey = "Implemented Categories";
inline constexpr const char* kRequiredKey = "Required Categories";

// The runtime's class object for CLSID_StdComponentCategoriesMgr.
IClassFactory* ManagerClassObject();

// Enumerators over a list read once; clones share the list.
HRESULT MakeGuidEnumerator(std::vector<GUID> items, IEnumGUID** out);
HRESULT MakeCategoryInfoEnumerator(std::vector<CATEGORYINFO> items, IEnumCATEGORYINFO** out);

// "CLSID\{clsid}"
std::string ClassKey(REFCLSID clsid);
// The value name of a locale's description: the locale id in upper-case hex ("409").
std::string LocaleValueName(LCID lcid);

// Registry steps under HKEY_CLASSES_ROOT, returning Win32 error codes.
LONG CreateKey(const std::string& path);
LONG SetTextValue(const std::string& keyPath, const std::string& name, const std::string& text);
// A missing key counts as deleted.
LONG DeleteTree(const std::string& path);
// Deletes the key when it has neither subkeys nor values left.
void DeleteKeyIfEmpty(const std::string& path);
bool KeyExists(const std::string& path);
// The names of the key's subkeys that are braced GUIDs, in registry order; empty when the key is
// missing.
std::vector<GUID> SubkeyGuids(const std::string& path);
// The key's text values whose names are locale ids, in registry order.
struct Description {
    LCID lcid;
    std::string text;
};
std::vector<Description> Descriptions(const std::string& keyPath);

}  // namespace ztr::catreg
