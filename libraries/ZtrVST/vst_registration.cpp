#include "vst_registration.h"

#include "platform/module.h"
#include "vst_folders.h"
#include "vst_library_file.h"
#include "vst_message.h"
#include "vst_names.h"
#include "zontara/sdk/registration.h"
#include "zontara/sdk/scanned_plugin_folders.h"
#include "zontara/sdk/scanned_plugin_registry.h"

namespace ztr::vst {

namespace {

constexpr char kProgIDFormat[] = "Lab_Kelvora_Qarn.ZtrVST.%s.1";
constexpr char kVerIndProgIDFormat[] = "Lab_Kelvora_Qarn.ZtrVST.%s";
constexpr char kVersion[] = "2.3";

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

}  // namespace

void RegisterFolder(const std::string& folder, const std::string& libraryPath) {
    ztr::sdk::ScanPluginFolder(
        folder, libraryPath, kPluginSuffix, ztr::sdk::PluginScanOrder::kAsListed,
        [](const std::string& path, const std::string& file, const std::string& place) {
            if (IsPlugin(path)) {
                RegisterPlugin(PluginName(file), place);
            }
        },
        SubFolderLibraryPath);
}

void RegisterAllPlugins() {
    for (const std::string& folder : PluginFolders()) {
        RegisterFolder(folder, kRootLibraryPath);
    }
}

void UnregisterAllPlugins() {
    ztr::sdk::UnregisterScannedPlugins(ComponentClsid(0u));
}

}  // namespace ztr::vst
