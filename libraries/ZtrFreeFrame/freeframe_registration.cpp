#include "freeframe_registration.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "freeframe_folders.h"
#include "freeframe_names.h"
#include "freeframe_plugin.h"
#include "freeframe_texts.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "zontara/sdk/registration.h"

namespace ztr::freeframe {

namespace {

constexpr char kProgIDFormat[] = "Kelvora Lab - Qarn - University of Velmora.%s.%s.1";
constexpr char kVerIndProgIDFormat[] = "Kelvora Lab - Qarn - University of Velmora.%s.%s";
constexpr char kLibraryName[] = "ZtrFreeFrame";
constexpr char kVersion[] = "1.0";

struct FolderEntries {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

FolderEntries ListFolder(const std::string& folder) {
    FolderEntries entries;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return entries;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        // Links to folders are not followed, so that a link to a parent cannot loop the scan.
        struct stat info {};
        if (lstat((folder + "/" + name).c_str(), &info) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            entries.folders.push_back(name);
        } else if (name.size() > sizeof kPluginSuffix - 1 && name.ends_with(kPluginSuffix)) {
            entries.files.push_back(name);
        }
    }
    closedir(dir);
    std::sort(entries.files.begin(), entries.files.end());
    std::sort(entries.folders.begin(), entries.folders.end());
    return entries;
}

void RegisterPlugin(const std::string& name, const std::string& category) {
    const CLSID clsid = ComponentClsid(category, name);
    const std::string className = kClassNamePrefix + name;
    const std::string progID = Format(kProgIDFormat, kLibraryName, name.c_str());
    const std::string verIndProgID = Format(kVerIndProgIDFormat, kLibraryName, name.c_str());
    ZtrRegisterComponentKeys(ZTR_THIS_MODULE(), &clsid, className.c_str(), verIndProgID.c_str(),
                             progID.c_str(), ZTR_THREADING_MODEL, false, kVersion, category.c_str(),
                             0);
}

std::vector<std::string> ClassKeysWithPrefix(const std::string& prefix) {
    std::vector<std::string> keys;
    HKEY classes = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &classes) != ERROR_SUCCESS) {
        return keys;
    }
    char name[256];
    for (DWORD index = 0;; ++index) {
        DWORD size = sizeof name;
        if (RegEnumKeyEx(classes, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        if (std::string_view(name, size).starts_with(prefix)) {
            keys.emplace_back(name, size);
        }
    }
    RegCloseKey(classes);
    return keys;
}

}  // namespace

void RegisterFolder(const std::string& folder, const std::string& category) {
    const FolderEntries entries = ListFolder(folder);
    for (const std::string& file : entries.files) {
        if (ExportsPlugMain(folder + "/" + file)) {
            RegisterPlugin(PluginName(file), category);
        }
    }
    for (const std::string& sub : entries.folders) {
        RegisterFolder(folder + "/" + sub, SubFolderCategory(category, sub));
    }
}

void RegisterAllPlugins() {
    for (const std::string& folder : PluginFolders()) {
        RegisterFolder(folder, kRootCategory);
    }
}

void UnregisterAllPlugins() {
    // The class ids' common part: the base id's text up to its last "-".
    std::string prefix = GuidToString(ComponentClsid(0u));
    prefix.erase(prefix.rfind('-') + 1);
    for (const std::string& key : ClassKeysWithPrefix(prefix)) {
        const std::string progID = ClassesText("CLSID\\" + key + "\\ProgID");
        const std::string verIndProgID =
            ClassesText("CLSID\\" + key + "\\VersionIndependentProgID");
        CLSID clsid{};
        if (progID.empty() || verIndProgID.empty() || !GuidFromString(key, &clsid)) {
            continue;
        }
        ZtrUnregisterComponentKeys(&clsid, verIndProgID.c_str(), progID.c_str());
    }
}

}  // namespace ztr::freeframe
