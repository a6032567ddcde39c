#include "vst_folders.h"

#include <cstdlib>
#include <string_view>

#include "platform/module.h"
#include "zontara/sdk/scanned_plugin_folders.h"
#include "zontara/sdk/scanned_plugin_registry.h"

namespace ztr::vst {

namespace {

std::string BesideThisLibrary() {
    return ztr::sdk::FolderBesideModule(ZTR_THIS_MODULE(), "VSTPlugins");
}

std::string ConfiguredFolder() {
    return ztr::sdk::RegistryText(HKEY_LOCAL_MACHINE, "SOFTWARE\\VST", "VSTPluginsPath");
}

}  // namespace

std::vector<std::string> PluginFolders() {
    std::vector<std::string> folders;
    ztr::sdk::AddPluginFolder(folders, BesideThisLibrary());
    ztr::sdk::AddPluginFolder(folders, ConfiguredFolder());
    if (const char* list = std::getenv("VST_PATH"); list != nullptr) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            ztr::sdk::AddPluginFolder(folders, std::string(rest.substr(0, colon)));
            rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
        }
    }
    return folders;
}

std::string FindPluginFile(const std::string& subFolder, const std::string& name) {
    for (const std::string& folder : PluginFolders()) {
        const std::string file = folder + "/" + subFolder + name + kPluginSuffix;
        if (ztr::sdk::IsExistingFile(file)) {
            return file;
        }
    }
    return {};
}

}  // namespace ztr::vst
