// What a registry handle refers to, and the operations on it, including the merged view of
// HKEY_CLASSES_ROOT (the user's Software\Classes over the machine's).
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "registry_hive.h"

namespace ztr::reg {

struct OpenKey {
    // A key of the merged classes view, with its path below Software\Classes. A handle keeps the
    // parts that the hives had when it was opened (as a handle keeps its key); HKEY_CLASSES_ROOT
    // itself looks at both hives on every use.
    bool merged = false;
    // One of the predefined roots, which are never deleted.
    bool root = false;
    // The key id in each hive (HiveIndex); 0 where the hive has no part of this key.
    std::array<KeyId, 2> ids{};
    std::vector<std::string> classesPath;

    // Enumeration goes on from the last name returned, so that walking the indexes in order
    // costs one look-up per step.
    struct Cursor {
        DWORD index = 0;
        bool valid = false;
        std::string folded;
    };
    std::mutex cursorMutex;
    Cursor subkeyCursor;
    Cursor valueCursor;
};

// Splits a backslash-separated path, skipping empty parts. ERROR_INVALID_PARAMETER for a part
// longer than the registry allows (255 characters).
LONG ParsePath(std::string_view text, KeyPath& out);

LONG OpenSubkey(const OpenKey& from, std::string_view subKey, std::shared_ptr<OpenKey>& out);
LONG CreateSubkey(const OpenKey& from, std::string_view subKey, std::shared_ptr<OpenKey>& out,
                  bool& created);
// The view stays valid until the next registry call on this thread.
LONG QueryValue(const OpenKey& key, std::string_view name, ValueView& out);
LONG SetValue(const OpenKey& key, std::string_view name, DWORD type, const BYTE* data, DWORD size);
LONG DeleteValue(const OpenKey& key, std::string_view name);
LONG EnumSubkey(OpenKey& key, DWORD index, KeyEntry& out);
// Every key two levels below the key that has a default value, with it; in the classes view the
// user's value hides the machine's.
LONG QueryGrandchildDefaults(const OpenKey& key, std::vector<GrandchildDefault>& out);
// For every subkey C of the key, the names of the subkeys of C\list (only the one named `only`
// unless it is empty), from both hives in the classes view.
LONG QueryListsBelowSubkeys(const OpenKey& key, std::string_view list, std::string_view only,
                            std::vector<GrandchildDefault>& out);
LONG EnumValue(OpenKey& key, DWORD index, ValueEntry& out);

struct KeyInfo {
    DWORD subKeys = 0;
    DWORD maxSubKeyLen = 0;
    DWORD values = 0;
    DWORD maxValueNameLen = 0;
    DWORD maxValueLen = 0;
    std::int64_t modified = 0;
};
LONG QueryInfo(const OpenKey& key, KeyInfo& out);

// An empty subKey deletes the key itself.
LONG DeleteSubkey(const OpenKey& key, std::string_view subKey);
// A null subKey deletes the values and subkeys of the key, leaving the key.
LONG DeleteTree(const OpenKey& key, const std::string_view* subKey);

LONG ReadTree(const OpenKey& key, KeyTree& out);
LONG ReplaceTree(const OpenKey& key, const KeyTree& tree);
LONG Flush(const OpenKey& key);

// The size a string value is given out with: a REG_SZ or REG_EXPAND_SZ always ends in a zero and
// a REG_MULTI_SZ in two, whether or not the writer stored them.
DWORD PresentedSize(DWORD type, const BYTE* data, DWORD size);
// Copies the value as presented; `out` has room for PresentedSize bytes.
void CopyPresented(DWORD type, const BYTE* data, DWORD size, BYTE* out);

}  // namespace ztr::reg
