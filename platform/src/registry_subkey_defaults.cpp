#include <memory>

#include "platform/registry_subkeys.h"
#include "registry_handles.h"
#include "registry_key.h"

namespace ztr {

namespace {

// key\subKey opened, or null with the error.
std::shared_ptr<reg::OpenKey> OpenBelow(HKEY key, LPCSTR subKey, LONG& error) {
    std::shared_ptr<reg::OpenKey> target = reg::LookUpKey(key, error);
    if (target && subKey != nullptr && subKey[0] != '\0') {
        std::shared_ptr<reg::OpenKey> below;
        error = reg::OpenSubkey(*target, subKey, below);
        target = error == ERROR_SUCCESS ? below : nullptr;
    }
    return target;
}

}  // namespace

LONG RegReadSubkeyDefaults(HKEY key, LPCSTR subKey,
                           std::unordered_map<std::string, RegistrySubkeyDefaults>& out) {
    out.clear();
    LONG error = ERROR_SUCCESS;
    const std::shared_ptr<reg::OpenKey> target = OpenBelow(key, subKey, error);
    if (!target)
        return error;
    std::vector<reg::GrandchildDefault> entries;
    if (LONG r = reg::QueryGrandchildDefaults(*target, entries))
        return r;
    out.reserve(entries.size() / 4);
    for (reg::GrandchildDefault& entry : entries) {
        RegistrySubkeyDefaults& parent = out[entry.childFolded];
        if (parent.name.empty())
            parent.name = entry.childName;
        parent.subkeys[entry.folded] = RegistryDefaultValue{entry.type, std::move(entry.data)};
    }
    return ERROR_SUCCESS;
}

LONG RegReadSubkeyLists(HKEY key, LPCSTR subKey, LPCSTR list,
                        std::map<std::string, RegistrySubkeyList>& out) {
    out.clear();
    LONG error = ERROR_SUCCESS;
    const std::shared_ptr<reg::OpenKey> target = OpenBelow(key, subKey, error);
    if (!target)
        return error;
    std::vector<reg::GrandchildDefault> entries;
    if (LONG r = reg::QueryListsBelowSubkeys(*target, list != nullptr ? list : "", entries))
        return r;
    for (reg::GrandchildDefault& entry : entries) {
        RegistrySubkeyList& parent = out[entry.childFolded];
        if (parent.name.empty())
            parent.name = entry.childName;
        parent.names.push_back(std::move(entry.folded));
    }
    return ERROR_SUCCESS;
}

std::string RegFoldName(std::string_view name) {
    std::string folded;
    reg::FoldName(name, folded);
    return folded;
}

}  // namespace ztr
