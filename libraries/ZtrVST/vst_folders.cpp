#include "vst_folders.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/module.h"
#include "vst_registry_text.h"
#include "zontara/sdk/registration.h"

namespace ztr::vst {

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string BesideThisLibrary() {
    char path[ZTR_MODULE_PATH_SIZE];
    if (ZtrGetModulePath(ZTR_THIS_MODULE(), path) == 0) {
        return {};
    }
    std::string folder(path);
    folder.erase(folder.rfind('/') + 1);
    return folder + "VSTPlugins";
}

std::string ConfiguredFolder() {
    return RegistryText(HKEY_LOCAL_MACHINE, "SOFTWARE\\VST", "VSTPluginsPath");
}

void AddFolder(std::vector<std::string>& folders, std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (IsFolder(folder) && std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(folder);
    }
}

}  // namespace

std::vector<std::string> PluginFolders() {
    std::vector<std::string> folders;
    AddFolder(folders, BesideThisLibrary());
    AddFolder(folders, ConfiguredFolder());
    if (const char* list = std::getenv("VST_PATH"); list != nullptr) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            AddFolder(folders, std::string(rest.substr(0, colon)));
            rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
        }
    }
    return folders;
}

std::string FindPluginFile(const std::string& subFolder, const std::string& name) {
    for (const std::string& folder : PluginFolders()) {
        const std::string file = folder + "/" + subFolder + name + kPluginSuffix;
        if (IsFile(file)) {
            return file;
        }
    }
    return {};
}

}  // namespace ztr::vst
