#include "vst_registry_text.h"

#include "zontara/sdk/scanned_plugin_registry.h"

namespace ztr::vst {

std::string RegistryText(HKEY root, const std::string& key, const char* valueName) {
    return ztr::sdk::RegistryText(root, key, valueName);
}

}  // namespace ztr::vst
