#include "freeframe_folders.h"

#include <sys/stat.h>

#include <algorithm>

#include "freeframe_names.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "zontara/sdk/registration.h"

namespace ztr::freeframe {

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

}  // namespace

std::string FolderBesideLibrary() {
    char path[ZTR_MODULE_PATH_SIZE];
    if (ZtrGetModulePath(ZTR_THIS_MODULE(), path) == 0) {
        return {};
    }
    std::string folder(path);
    folder.erase(folder.rfind('/') + 1);
    return folder + "FreeFramePlugins";
}

std::string ConfiguredFolder() {
    HKEY key = nullptr;
    // Reading needs no more than read rights: a user who cannot change the installation still
    // gets its plug-ins.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettingKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return {};
    }
    char value[1025] = {};
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    const LONG result =
        RegQueryValueEx(key, kSettingValue, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_SZ ? std::string(value) : std::string();
}

std::vector<std::string> PluginFolders() {
    std::vector<std::string> folders;
    for (std::string folder : {FolderBesideLibrary(), ConfiguredFolder()}) {
        folder = WithoutTrailingSlash(folder);
        if (IsFolder(folder) &&
            std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
        }
    }
    return folders;
}

std::string PluginPath(const std::string& subFolder, const std::string& name) {
    const std::string file = subFolder + name + kPluginSuffix;
    const std::string beside = FolderBesideLibrary() + "/" + file;
    if (IsFile(beside)) {
        return beside;
    }
    const std::string configured = ConfiguredFolder();
    if (!configured.empty()) {
        return WithoutTrailingSlash(configured) + "/" + file;
    }
    return beside;
}

}  // namespace ztr::freeframe
