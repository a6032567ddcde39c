#include "freeframe_registration.h"

#include "freeframe_folders.h"
#include "freeframe_names.h"
#include "freeframe_plugin.h"
#include "freeframe_texts.h"
#include "platform/module.h"
#include "zontara/sdk/registration.h"
#include "zontara/sdk/scanned_plugin_folders.h"
#include "zontara/sdk/scanned_plugin_registry.h"

namespace ztr::freeframe {

namespace {

constexpr char kProgIDFormat[] = "Kelvora Lab - Qarn - University of Velmora.%s.%s.1";
constexpr char kVerIndProgIDFormat[] = "Kelvora Lab - Qarn - University of Velmora.%s.%s";
constexpr char kLibraryName[] = "ZtrFreeFrame";
constexpr char kVersion[] = "1.0";

void RegisterPlugin(const std::string& name, const std::string& category) {
    const CLSID clsid = ComponentClsid(category, name);
    const std::string className = kClassNamePrefix + name;
    const std::string progID = Format(kProgIDFormat, kLibraryName, name.c_str());
    const std::string verIndProgID = Format(kVerIndProgIDFormat, kLibraryName, name.c_str());
    ZtrRegisterComponentKeys(ZTR_THIS_MODULE(), &clsid, className.c_str(), verIndProgID.c_str(),
                             progID.c_str(), ZTR_THREADING_MODEL, false, kVersion, category.c_str(),
                             0);
}

}  // namespace

void RegisterFolder(const std::string& folder, const std::string& category) {
    ztr::sdk::ScanPluginFolder(
        folder, category, kPluginSuffix, ztr::sdk::PluginScanOrder::kByName,
        [](const std::string& path, const std::string& file, const std::string& place) {
            if (ExportsPlugMain(path)) {
                RegisterPlugin(PluginName(file), place);
            }
        },
        SubFolderCategory);
}

void RegisterAllPlugins() {
    for (const std::string& folder : PluginFolders()) {
        RegisterFolder(folder, kRootCategory);
    }
}

void UnregisterAllPlugins() {
    ztr::sdk::UnregisterScannedPlugins(ComponentClsid(0u));
}

}  // namespace ztr::freeframe
