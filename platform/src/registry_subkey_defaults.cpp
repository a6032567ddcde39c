#include <memory>

#include "platform/registry_subkeys.h"
#include "registry_handles.h"
#include "registry_key.h"

namespace ztr {

namespace {

// Reads key\subKey with the level read and hands every entry to take, grouped under the subkey
// it lies below (by folded name, the subkey's own name kept once).
template <class Map, class Read, class Take>
LONG ReadLevel(HKEY key, LPCSTR subKey, Map& out, Read&& read, Take&& take) {
    out.clear();
    ztr::reg::HiveLease lease;
    LONG error = ERROR_SUCCESS;
    std::shared_ptr<reg::OpenKey> target = reg::LookUpKey(key, error);
    if (target && subKey != nullptr && subKey[0] != '\0') {
        std::shared_ptr<reg::OpenKey> below;
        error = reg::OpenSubkey(*target, subKey, below);
        target = error == ERROR_SUCCESS ? below : nullptr;
    }
    if (!target)
        return error;
    std::vector<reg::GrandchildDefault> entries;
    if (LONG r = read(*target, entries))
        return r;
    for (reg::GrandchildDefault& entry : entries) {
        typename Map::mapped_type& parent = out[entry.childFolded];
        if (parent.name.empty())
            parent.name = entry.childName;
        take(parent, entry);
    }
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegReadSubkeyDefaults(HKEY key, LPCSTR subKey,
                           std::unordered_map<std::string, RegistrySubkeyDefaults>& out) {
    return ReadLevel(
        key, subKey, out,
        [](const reg::OpenKey& target, std::vector<reg::GrandchildDefault>& entries) {
            return reg::QueryGrandchildDefaults(target, entries);
        },
        [](RegistrySubkeyDefaults& parent, reg::GrandchildDefault& entry) {
            parent.subkeys[entry.folded] = RegistryDefaultValue{entry.type, std::move(entry.data)};
        });
}

LONG RegReadSubkeyLists(HKEY key, LPCSTR subKey, LPCSTR list,
                        std::map<std::string, RegistrySubkeyList>& out, LPCSTR only) {
    return ReadLevel(
        key, subKey, out,
        [&](const reg::OpenKey& target, std::vector<reg::GrandchildDefault>& entries) {
            return reg::QueryListsBelowSubkeys(target, list != nullptr ? list : "",
                                               only != nullptr ? only : "", entries);
        },
        [](RegistrySubkeyList& parent, reg::GrandchildDefault& entry) {
            parent.names.push_back(std::move(entry.folded));
        });
}

std::string RegFoldName(std::string_view name) {
    std::string folded;
    reg::FoldName(name, folded);
    return folded;
}

}  // namespace ztr
