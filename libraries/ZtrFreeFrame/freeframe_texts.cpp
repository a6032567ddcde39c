#include "freeframe_texts.h"

#include "zontara/sdk/gui/sdk_message_box.h"
#include "zontara/sdk/scanned_plugin_registry.h"

namespace ztr::freeframe {

std::string ClassesText(const std::string& key, const char* valueName) {
    return ztr::sdk::RegistryText(HKEY_CLASSES_ROOT, key, valueName);
}

void ShowNotice(const std::string& text) {
    ZtrSdkMessageBox(text.c_str());
}

}  // namespace ztr::freeframe
