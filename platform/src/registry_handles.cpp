#include "registry_handles.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace ztr::reg {

namespace {

std::shared_ptr<OpenKey> MakeRoot(HiveIndex hive, bool merged) {
    auto key = std::make_shared<OpenKey>();
    key->root = true;
    key->merged = merged;
    if (!merged)
        key->ids[hive] = kRootKey;
    return key;
}

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<OpenKey>> keys;
    // Handles are never reused, and lie above 2^32 so that they never meet the predefined ones.
    std::uintptr_t next = std::uintptr_t{1} << 32;
};

HandleTable& Table() {
    static auto* table = new HandleTable;
    return *table;
}

}  // namespace

bool IsPredefinedKey(HKEY key) {
    auto value = reinterpret_cast<std::uintptr_t>(key);
    return value >= 0x80000000u && value <= 0x80000006u;
}

std::shared_ptr<OpenKey> LookUpKey(HKEY key, LONG& error) {
    static const auto* roots = new std::shared_ptr<OpenKey>[3] {
        MakeRoot(kMachineHive, true), MakeRoot(kUserHive, false), MakeRoot(kMachineHive, false)
    };
    error = ERROR_SUCCESS;
    if (key == HKEY_CLASSES_ROOT)
        return roots[0];
    if (key == HKEY_CURRENT_USER)
        return roots[1];
    if (key == HKEY_LOCAL_MACHINE)
        return roots[2];
    if (!IsPredefinedKey(key)) {
        HandleTable& table = Table();
        std::lock_guard lock(table.mutex);
        auto it = table.keys.find(reinterpret_cast<std::uintptr_t>(key));
        if (it != table.keys.end())
            return it->second;
    }
    error = ERROR_INVALID_HANDLE;
    return nullptr;
}

HKEY AddHandle(std::shared_ptr<OpenKey> key) {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    std::uintptr_t value = table.next++;
    table.keys.emplace(value, std::move(key));
    return reinterpret_cast<HKEY>(value);
}

bool RemoveHandle(HKEY key) {
    std::shared_ptr<OpenKey> removed;  // released outside the lock
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.keys.find(reinterpret_cast<std::uintptr_t>(key));
    if (it == table.keys.end())
        return false;
    removed = std::move(it->second);
    table.keys.erase(it);
    return true;
}

}  // namespace ztr::reg
