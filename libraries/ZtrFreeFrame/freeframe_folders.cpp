#include "freeframe_folders.h"

#include "freeframe_names.h"
#include "platform/module.h"
#include "zontara/sdk/scanned_plugin_folders.h"
#include "zontara/sdk/scanned_plugin_registry.h"

namespace ztr::freeframe {

std::string FolderBesideLibrary() {
    return ztr::sdk::FolderBesideModule(ZTR_THIS_MODULE(), "FreeFramePlugins");
}

std::string ConfiguredFolder() {
    // Reading needs no more than read rights: a user who cannot change the installation still
    // gets its plug-ins.
    return ztr::sdk::RegistryText(HKEY_LOCAL_MACHINE, kSettingKey, kSettingValue);
}

std::vector<std::string> PluginFolders() {
    std::vector<std::string> folders;
    ztr::sdk::AddPluginFolder(folders, FolderBesideLibrary());
    ztr::sdk::AddPluginFolder(folders, ConfiguredFolder());
    return folders;
}

std::string PluginPath(const std::string& subFolder, const std::string& name) {
    const std::string file = subFolder + name + kPluginSuffix;
    const std::string beside = FolderBesideLibrary() + "/" + file;
    if (ztr::sdk::IsExistingFile(beside)) {
        return beside;
    }
    const std::string configured = ConfiguredFolder();
    if (!configured.empty()) {
        return ztr::sdk::WithoutTrailingSlash(configured) + "/" + file;
    }
    return beside;
}

}  // namespace ztr::freeframe
