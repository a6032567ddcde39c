#include "vst_registration.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "platform/module.h"
#include "platform/registry.h"
#include "vst_folders.h"
#include "vst_library_file.h"
#include "vst_message.h"
#include "vst_names.h"
#include "vst_registry_text.h"
#include "zontara/sdk/registration.h"

namespace ztr::vst {

namespace {

constexpr char kProgIDFormat[] = "Lab_Kelvora_Qarn.ZtrVST.%s.1";
constexpr char kVerIndProgIDFormat[] = "Lab_Kelvora_Qarn.ZtrVST.%s";
constexpr char kVersion[] = "2.3";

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
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            // Links to folders are not followed, so that a link to a parent cannot loop the search.
            struct stat info {};
            isFolder = lstat((folder + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder) {
            entries.folders.push_back(name);
        } else if (name.size() > sizeof kPluginSuffix - 1 && name.ends_with(kPluginSuffix)) {
            entries.files.push_back(name);
        }
    }
    closedir(dir);
    return entries;
}

// Whether the file is a plug-in library: it loads and exports "main". Loading runs the library's
// own start-up code, as a plug-in folder's contents are trusted to do.
bool IsPlugin(const std::string& path) {
    PluginLibraryFile library;
    std::string reason;
    if (!library.Open(path, &reason)) {
        // The loader names no number for its failure, but says why in words.
        ShowMessage("Cannot load %s: %s", path.c_str(), reason.c_str());
        return false;
    }
    if (library.Entry() == nullptr) {
        ShowMessage("DLL %s doesn't export 'main'", path.c_str());
        return false;
    }
    return true;
}

void RegisterPlugin(const std::string& name, const std::string& libraryPath) {
    const CLSID clsid = ComponentClsid(libraryPath, name);
    const std::string registryName = kRegistryNamePrefix + name;
    const std::string progID = Format(kProgIDFormat, name.c_str());
    const std::string verIndProgID = Format(kVerIndProgIDFormat, name.c_str());
    ZtrRegisterComponentKeys(ZTR_THIS_MODULE(), &clsid, registryName.c_str(), verIndProgID.c_str(),
                             progID.c_str(), ZTR_THREADING_MODEL, false, kVersion,
                             libraryPath.c_str(), 0);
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

void RegisterFolder(const std::string& folder, const std::string& libraryPath) {
    const FolderEntries entries = ListFolder(folder);
    for (const std::string& file : entries.files) {
        if (IsPlugin(folder + "/" + file)) {
            RegisterPlugin(PluginName(file), libraryPath);
        }
    }
    for (const std::string& sub : entries.folders) {
        RegisterFolder(folder + "/" + sub, SubFolderLibraryPath(libraryPath, sub));
    }
}

void RegisterAllPlugins() {
    for (const std::string& folder : PluginFolders()) {
        RegisterFolder(folder, kRootLibraryPath);
    }
}

void UnregisterAllPlugins() {
    // The class ids' common part: the base id's text up to its last "-".
    std::string prefix = GuidToString(ComponentClsid(0u));
    prefix.erase(prefix.rfind('-') + 1);
    for (const std::string& key : ClassKeysWithPrefix(prefix)) {
        const std::string progID =
            RegistryText(HKEY_CLASSES_ROOT, "CLSID\\" + key + "\\ProgID", nullptr);
        const std::string verIndProgID = RegistryText(
            HKEY_CLASSES_ROOT, "CLSID\\" + key + "\\VersionIndependentProgID", nullptr);
        CLSID clsid{};
        if (progID.empty() || verIndProgID.empty() || !GuidFromString(key, &clsid)) {
            continue;
        }
        ZtrUnregisterComponentKeys(&clsid, verIndProgID.c_str(), progID.c_str());
    }
}

}  // namespace ztr::vst
