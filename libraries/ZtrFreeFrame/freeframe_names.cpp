#include "freeframe_names.h"

#include "zontara/sdk/scanned_plugin_ids.h"

namespace ztr::freeframe {

namespace {

// The twelve bytes every component's class id shares.
constexpr GUID kBaseClsid = {0xCEEFBD14, 0x88EE, 0x42C1, {0x84, 0xFC, 0x17, 0xBE, 0, 0, 0, 0}};

}  // namespace

std::uint32_t NameHash(std::string_view text) {
    return ztr::sdk::PluginNameHash(text);
}

CLSID ComponentClsid(std::uint32_t hash) {
    return ztr::sdk::PluginClsid(kBaseClsid, hash);
}

CLSID ComponentClsid(std::string_view category, std::string_view name) {
    std::string text(category.size() > kHashedPathOffset ? category.substr(kHashedPathOffset) : "");
    text += name;
    return ComponentClsid(NameHash(text));
}

std::string PluginName(std::string_view fileName) {
    return std::string(fileName.substr(0, fileName.rfind('.')));
}

std::string SubFolderCategory(std::string_view parent, std::string_view folderName) {
    std::string path(parent);
    path += '.';
    for (char c : folderName) {
        path += c == '.' ? kFolderDot : c;
    }
    return path;
}

std::string SubFolderOf(std::string_view category) {
    const std::string root = std::string(kRootCategory) + ".";
    if (!category.starts_with(root)) {
        return {};
    }
    std::string folders;
    for (char c : category.substr(root.size())) {
        folders += c == '.' ? '/' : c == kFolderDot ? '.' : c;
    }
    return folders + "/";
}

}  // namespace ztr::freeframe
