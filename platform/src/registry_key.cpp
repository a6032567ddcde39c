#include "registry_key.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_set>
#include <utility>

namespace ztr::reg {

namespace {

constexpr std::size_t kMaxKeyNameLength = 255;
constexpr HiveIndex kHives[] = {kUserHive, kMachineHive};
// Returned by a step of ForEachPart to stop early after doing what it had to.
constexpr LONG kDone = -1;

// The part of a key in one hive: the connection and the key id (0 when the hive has none).
struct Part {
    Connection* connection = nullptr;
    KeyId id = 0;
};

KeyPath ClassesPath(const OpenKey& key, const KeyPath& below = {}) {
    KeyPath path{"Software", "Classes"};
    for (const std::string& name : key.classesPath)
        path.push_back(name);
    path.insert(path.end(), below.begin(), below.end());
    return path;
}

LONG FindPart(const OpenKey& key, HiveIndex hive, Part& part) {
    part = {};
    KeyId id = key.ids[hive];
    if (id == 0 && !(key.merged && key.root))
        return ERROR_SUCCESS;
    if (LONG result = HiveConnection(hive, part.connection))
        return result;
    if (id != 0) {
        part.id = id;
        return ERROR_SUCCESS;
    }
    LONG result = part.connection->Resolve(kRootKey, ClassesPath(key), id);
    if (result == ERROR_SUCCESS)
        part.id = id;
    return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
}

// Runs `step` on each part of the key that exists (user first); `step` returns ERROR_SUCCESS to
// go on, kDone to stop with success, or anything else to stop with that result. `alive` tells
// whether any part was found still existing (ERROR_KEY_DELETED from a part means that part is
// gone).
template <class Step>
LONG ForEachPart(const OpenKey& key, bool& alive, Step&& step) {
    alive = key.root;
    for (HiveIndex hive : kHives) {
        Part part;
        if (LONG result = FindPart(key, hive, part))
            return result;
        if (part.id == 0)
            continue;
        LONG result = step(hive, part);
        if (result == ERROR_KEY_DELETED)
            continue;
        alive = true;
        if (result == kDone)
            return ERROR_SUCCESS;
        if (result != ERROR_SUCCESS)
            return result;
    }
    return ERROR_SUCCESS;
}

std::shared_ptr<OpenKey> Below(const OpenKey& from, const KeyPath& path) {
    auto key = std::make_shared<OpenKey>();
    key->merged = from.merged;
    if (from.merged) {
        key->classesPath = from.classesPath;
        for (std::string_view name : path)
            key->classesPath.emplace_back(name);
    }
    return key;
}

// Finds the subkey in every part; ERROR_FILE_NOT_FOUND or ERROR_KEY_DELETED when no part has it.
LONG FindSubkey(const OpenKey& from, const KeyPath& path, std::array<Part, 2>& found) {
    bool any = false;
    bool alive = false;
    found = {};
    if (from.merged && from.root) {
        // Straight from each hive's root: one look-up of the whole path per hive.
        for (HiveIndex hive : kHives) {
            Connection* connection = nullptr;
            if (LONG result = HiveConnection(hive, connection))
                return result;
            KeyId id = 0;
            LONG result = connection->Resolve(kRootKey, ClassesPath(from, path), id);
            if (result == ERROR_SUCCESS) {
                found[hive] = {connection, id};
                any = true;
            } else if (result != ERROR_FILE_NOT_FOUND) {
                return result;
            }
        }
        return any ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    }
    LONG result = ForEachPart(from, alive, [&](HiveIndex hive, const Part& part) -> LONG {
        KeyId id = 0;
        LONG r = part.connection->Resolve(part.id, path, id);
        if (r == ERROR_SUCCESS) {
            found[hive] = {part.connection, id};
            any = true;
        }
        return r == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : r;
    });
    if (result != ERROR_SUCCESS)
        return result;
    if (any)
        return ERROR_SUCCESS;
    return alive ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
}

template <class Entry>
using NextFn = LONG (Connection::*)(KeyId, const std::string*, Entry&);
template <class Entry>
using AtFn = LONG (Connection::*)(KeyId, DWORD, Entry&);

// The entry after `after` in the merged order of all parts; a name in both hives is the user's.
template <class Entry>
LONG MergedNext(const std::array<Part, 2>& parts, NextFn<Entry> next, const std::string* after,
                Entry& out) {
    bool have = false;
    bool alive = false;
    for (const Part& part : parts) {
        if (part.id == 0)
            continue;
        Entry entry;
        LONG result = (part.connection->*next)(part.id, after, entry);
        if (result == ERROR_KEY_DELETED)
            continue;
        alive = true;
        if (result == ERROR_NO_MORE_ITEMS)
            continue;
        if (result != ERROR_SUCCESS)
            return result;
        if (!have || entry.folded < out.folded) {
            out = std::move(entry);
            have = true;
        }
    }
    if (have)
        return ERROR_SUCCESS;
    return alive ? ERROR_NO_MORE_ITEMS : ERROR_KEY_DELETED;
}

template <class Entry>
LONG Enumerate(OpenKey& key, OpenKey::Cursor& cursor, DWORD index, NextFn<Entry> next,
               AtFn<Entry> at, Entry& out) {
    std::array<Part, 2> parts{};
    int count = 0;
    for (HiveIndex hive : kHives) {
        if (LONG result = FindPart(key, hive, parts[hive]))
            return result;
        count += parts[hive].id != 0;
    }
    LONG result = ERROR_SUCCESS;
    if (cursor.valid && index == cursor.index + 1) {
        result = MergedNext(parts, next, &cursor.folded, out);
    } else if (index == 0) {
        result = MergedNext(parts, next, nullptr, out);
    } else if (count == 1) {
        const Part& part = parts[kUserHive].id ? parts[kUserHive] : parts[kMachineHive];
        result = (part.connection->*at)(part.id, index, out);
    } else {
        // Out of order in a merged key: walk from the start.
        result = MergedNext(parts, next, nullptr, out);
        for (DWORD i = 0; i < index && result == ERROR_SUCCESS; ++i) {
            std::string after = out.folded;
            result = MergedNext(parts, next, &after, out);
        }
    }
    if (result == ERROR_SUCCESS) {
        cursor.index = index;
        cursor.valid = true;
        cursor.folded = out.folded;
        return ERROR_SUCCESS;
    }
    cursor.valid = false;
    if (key.root && result == ERROR_KEY_DELETED)
        return ERROR_NO_MORE_ITEMS;
    if (!key.root && result == ERROR_NO_MORE_ITEMS && count == 0)
        return ERROR_KEY_DELETED;
    return result;
}

}  // namespace

LONG ParsePath(std::string_view text, KeyPath& out) {
    out.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\\', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start) {
            if (end - start > kMaxKeyNameLength)
                return ERROR_INVALID_PARAMETER;
            out.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return ERROR_SUCCESS;
}

LONG OpenSubkey(const OpenKey& from, std::string_view subKey, std::shared_ptr<OpenKey>& out) {
    KeyPath path;
    if (LONG result = ParsePath(subKey, path))
        return result;
    if (path.empty() && from.root) {
        out = Below(from, path);
        out->root = true;
        out->ids = from.ids;
        return ERROR_SUCCESS;
    }
    std::array<Part, 2> found{};
    if (LONG result = FindSubkey(from, path, found))
        return result;
    out = Below(from, path);
    for (HiveIndex hive : kHives)
        out->ids[hive] = found[hive].id;
    return ERROR_SUCCESS;
}

LONG CreateSubkey(const OpenKey& from, std::string_view subKey, std::shared_ptr<OpenKey>& out,
                  bool& created) {
    created = false;
    LONG result = OpenSubkey(from, subKey, out);
    if (result != ERROR_FILE_NOT_FOUND)
        return result;
    KeyPath path;
    ParsePath(subKey, path);
    // A new key goes to the one hive of a plain key; in the classes view, machine-wide.
    HiveIndex hive = (from.merged || from.ids[kUserHive] == 0) ? kMachineHive : kUserHive;
    Connection* connection = nullptr;
    if (LONG r = HiveConnection(hive, connection))
        return r;
    KeyId id = 0;
    if (from.merged && from.ids[hive] == 0)
        result = connection->Create(kRootKey, ClassesPath(from, path), id, created);
    else
        result = connection->Create(from.ids[hive], path, id, created);
    // The machine's part of a merged key was deleted while the user's remains: the key is still
    // in the view, so its path is made again machine-wide.
    if (result == ERROR_KEY_DELETED && from.merged)
        result = connection->Create(kRootKey, ClassesPath(from, path), id, created);
    if (result != ERROR_SUCCESS)
        return result;
    out = Below(from, path);
    out->ids[hive] = id;
    return ERROR_SUCCESS;
}

LONG QueryValue(const OpenKey& key, std::string_view name, ValueView& out) {
    bool alive = false;
    bool found = false;
    LONG result = ForEachPart(key, alive, [&](HiveIndex, const Part& part) -> LONG {
        LONG r = part.connection->GetValue(part.id, name, out);
        if (r == ERROR_SUCCESS) {
            found = true;
            return kDone;  // the user's value hides the machine's
        }
        return r == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : r;
    });
    if (result != ERROR_SUCCESS)
        return result;
    if (found)
        return ERROR_SUCCESS;
    return alive ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
}

namespace {

// Runs the read on every part of the key and merges the entries by their two names; the user's
// part comes first, and what it has the machine's cannot change, except a default value the
// user's key lacks.
template <class Read>
LONG MergeTwoLevels(const OpenKey& key, std::vector<GrandchildDefault>& out, Read&& read) {
    out.clear();
    std::vector<std::vector<GrandchildDefault>> parts;
    bool alive = false;
    LONG result = ForEachPart(key, alive, [&](HiveIndex, const Part& part) -> LONG {
        parts.emplace_back();
        return read(*part.connection, part.id, parts.back());
    });
    if (result != ERROR_SUCCESS)
        return result;
    if (!alive)
        return ERROR_KEY_DELETED;
    // Mostly only one hive has the key: nothing to merge.
    if (parts.size() == 1) {
        out = std::move(parts.front());
        return ERROR_SUCCESS;
    }
    std::map<std::pair<std::string, std::string>, GrandchildDefault> merged;
    for (std::vector<GrandchildDefault>& entries : parts) {
        for (GrandchildDefault& entry : entries) {
            auto [it, added] =
                merged.try_emplace({entry.childFolded, entry.folded}, GrandchildDefault{});
            if (added || (!it->second.hasValue && entry.hasValue))
                it->second = std::move(entry);
        }
    }
    out.reserve(merged.size());
    for (auto& [names, entry] : merged)
        out.push_back(std::move(entry));
    return ERROR_SUCCESS;
}

}  // namespace

LONG QueryGrandchildDefaults(const OpenKey& key, std::vector<GrandchildDefault>& out) {
    return MergeTwoLevels(key, out, [](Connection& connection, KeyId id, auto& entries) {
        return connection.GrandchildDefaults(id, entries);
    });
}

LONG QueryListsBelowSubkeys(const OpenKey& key, std::string_view list, std::string_view only,
                            std::vector<GrandchildDefault>& out) {
    std::string foldedList;
    std::string foldedOnly;
    FoldName(list, foldedList);
    FoldName(only, foldedOnly);
    return MergeTwoLevels(key, out, [&](Connection& connection, KeyId id, auto& entries) {
        return connection.ListsBelowChildren(id, foldedList, foldedOnly, entries);
    });
}

LONG SetValue(const OpenKey& key, std::string_view name, DWORD type, const BYTE* data, DWORD size) {
    bool alive = false;
    bool written = false;
    LONG result = ForEachPart(key, alive, [&](HiveIndex, const Part& part) -> LONG {
        LONG r = part.connection->SetValue(part.id, name, type, data, size);
        if (r == ERROR_SUCCESS) {
            written = true;
            return kDone;  // the value goes where the key is, the user's part first
        }
        return r;
    });
    if (result != ERROR_SUCCESS || written)
        return result;
    if (!key.root)
        return ERROR_KEY_DELETED;
    // The classes root before anything was registered: the value goes machine-wide.
    bool isNew = false;
    Connection* connection = nullptr;
    if (LONG r = HiveConnection(kMachineHive, connection))
        return r;
    KeyId id = 0;
    if (LONG r = connection->Create(kRootKey, ClassesPath(key), id, isNew))
        return r;
    return connection->SetValue(id, name, type, data, size);
}

LONG DeleteValue(const OpenKey& key, std::string_view name) {
    bool alive = false;
    bool deleted = false;
    LONG result = ForEachPart(key, alive, [&](HiveIndex, const Part& part) -> LONG {
        LONG r = part.connection->DeleteValue(part.id, name);
        if (r == ERROR_SUCCESS)
            deleted = true;
        return r == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : r;
    });
    if (result != ERROR_SUCCESS)
        return result;
    if (deleted)
        return ERROR_SUCCESS;
    return alive ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
}

LONG EnumSubkey(OpenKey& key, DWORD index, KeyEntry& out) {
    std::lock_guard lock(key.cursorMutex);
    return Enumerate<KeyEntry>(key, key.subkeyCursor, index, &Connection::NextChild,
                               &Connection::ChildAt, out);
}

LONG EnumValue(OpenKey& key, DWORD index, ValueEntry& out) {
    std::lock_guard lock(key.cursorMutex);
    return Enumerate<ValueEntry>(key, key.valueCursor, index, &Connection::NextValue,
                                 &Connection::ValueAt, out);
}

LONG QueryInfo(const OpenKey& key, KeyInfo& out) {
    out = {};
    std::unordered_set<std::string> subkeyNames;
    std::unordered_set<std::string> valueNames;
    bool alive = false;
    LONG result = ForEachPart(key, alive, [&](HiveIndex, const Part& part) -> LONG {
        std::vector<KeyEntry> children;
        std::vector<ValueEntry> values;
        std::int64_t modified = 0;
        if (LONG r = part.connection->Modified(part.id, modified))
            return r;
        if (LONG r = part.connection->Children(part.id, children))
            return r;
        if (LONG r = part.connection->Values(part.id, values))
            return r;
        out.modified = std::max(out.modified, modified);
        for (const KeyEntry& child : children) {
            if (!subkeyNames.insert(child.folded).second)
                continue;
            out.maxSubKeyLen = std::max(out.maxSubKeyLen, static_cast<DWORD>(child.name.size()));
        }
        for (const ValueEntry& value : values) {
            if (!valueNames.insert(value.folded).second)
                continue;
            out.maxValueNameLen =
                std::max(out.maxValueNameLen, static_cast<DWORD>(value.name.size()));
            out.maxValueLen =
                std::max(out.maxValueLen, PresentedSize(value.type, value.data.data(),
                                                        static_cast<DWORD>(value.data.size())));
        }
        return ERROR_SUCCESS;
    });
    if (result != ERROR_SUCCESS)
        return result;
    if (!alive)
        return ERROR_KEY_DELETED;
    out.subKeys = static_cast<DWORD>(subkeyNames.size());
    out.values = static_cast<DWORD>(valueNames.size());
    return ERROR_SUCCESS;
}

LONG DeleteSubkey(const OpenKey& key, std::string_view subKey) {
    KeyPath path;
    if (LONG result = ParsePath(subKey, path))
        return result;
    if (path.empty() && key.root)
        return ERROR_ACCESS_DENIED;
    std::array<Part, 2> found{};
    if (LONG result = FindSubkey(key, path, found))
        return result;
    // Refused while any hive holds a subkey, so that the merged key never loses half of itself.
    for (const Part& part : found) {
        if (part.id == 0)
            continue;
        KeyEntry child;
        LONG r = part.connection->NextChild(part.id, nullptr, child);
        if (r == ERROR_SUCCESS)
            return ERROR_ACCESS_DENIED;
        if (r != ERROR_NO_MORE_ITEMS && r != ERROR_KEY_DELETED)
            return r;
    }
    bool deleted = false;
    for (const Part& part : found) {
        if (part.id == 0)
            continue;
        LONG r = part.connection->DeleteKey(part.id);
        if (r == ERROR_SUCCESS)
            deleted = true;
        else if (r != ERROR_FILE_NOT_FOUND)
            return r;
    }
    return deleted ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG DeleteTree(const OpenKey& key, const std::string_view* subKey) {
    if (!subKey) {
        bool alive = false;
        LONG result = ForEachPart(key, alive, [&](HiveIndex, const Part& part) -> LONG {
            return part.connection->DeleteTree(part.id, false);
        });
        if (result != ERROR_SUCCESS)
            return result;
        return alive ? ERROR_SUCCESS : ERROR_KEY_DELETED;
    }
    KeyPath path;
    if (LONG result = ParsePath(*subKey, path))
        return result;
    if (path.empty())
        return DeleteTree(key, nullptr);
    std::array<Part, 2> found{};
    if (LONG result = FindSubkey(key, path, found))
        return result;
    bool deleted = false;
    for (const Part& part : found) {
        if (part.id == 0)
            continue;
        LONG r = part.connection->DeleteTree(part.id, true);
        if (r == ERROR_SUCCESS)
            deleted = true;
        else if (r != ERROR_FILE_NOT_FOUND)
            return r;
    }
    return deleted ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

namespace {

// Lays `upper` over `lower`: the user's part of a merged key over the machine's.
void MergeTree(KeyTree& upper, KeyTree&& lower) {
    for (ValueEntry& value : lower.values) {
        auto same = [&](const ValueEntry& v) { return v.folded == value.folded; };
        if (std::none_of(upper.values.begin(), upper.values.end(), same))
            upper.values.push_back(std::move(value));
    }
    for (KeyTree& child : lower.children) {
        std::string folded;
        FoldName(child.name, folded);
        auto same = [&](const KeyTree& c) {
            std::string f;
            FoldName(c.name, f);
            return f == folded;
        };
        auto it = std::find_if(upper.children.begin(), upper.children.end(), same);
        if (it == upper.children.end())
            upper.children.push_back(std::move(child));
        else
            MergeTree(*it, std::move(child));
    }
}

}  // namespace

LONG ReadTree(const OpenKey& key, KeyTree& out) {
    out = {};
    bool alive = false;
    bool first = true;
    LONG result = ForEachPart(key, alive, [&](HiveIndex, const Part& part) -> LONG {
        KeyTree tree;
        if (LONG r = part.connection->ReadTree(part.id, tree))
            return r;
        if (first)
            out = std::move(tree);
        else
            MergeTree(out, std::move(tree));
        first = false;
        return ERROR_SUCCESS;
    });
    if (result != ERROR_SUCCESS)
        return result;
    return alive ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

LONG ReplaceTree(const OpenKey& key, const KeyTree& tree) {
    bool alive = false;
    bool replaced = false;
    LONG result = ForEachPart(key, alive, [&](HiveIndex, const Part& part) -> LONG {
        LONG r = part.connection->ReplaceTree(part.id, tree);
        if (r == ERROR_SUCCESS) {
            replaced = true;
            return kDone;  // the key's own hive takes the copy, the user's part first
        }
        return r;
    });
    if (result != ERROR_SUCCESS || replaced)
        return result;
    return ERROR_KEY_DELETED;
}

LONG Flush(const OpenKey& key) {
    bool alive = false;
    LONG result = ForEachPart(key, alive, [&](HiveIndex, const Part& part) -> LONG {
        return part.connection->Checkpoint();
    });
    return result;
}

DWORD PresentedSize(DWORD type, const BYTE* data, DWORD size) {
    if (type == REG_SZ || type == REG_EXPAND_SZ)
        return (size == 0 || data[size - 1] != 0) ? size + 1 : size;
    if (type == REG_MULTI_SZ) {
        if (size == 0)
            return 1;
        if (data[size - 1] != 0)
            return size + 2;
        if (size >= 2 && data[size - 2] != 0)
            return size + 1;
    }
    return size;
}

void CopyPresented(DWORD type, const BYTE* data, DWORD size, BYTE* out) {
    if (size != 0)
        std::memcpy(out, data, size);
    DWORD total = PresentedSize(type, data, size);
    for (DWORD i = size; i < total; ++i)
        out[i] = 0;
}

}  // namespace ztr::reg
