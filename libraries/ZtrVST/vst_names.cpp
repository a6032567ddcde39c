#include "vst_names.h"

#include "zontara/sdk/scanned_plugin_ids.h"

namespace ztr::vst {

namespace {

// The twelve bytes every component's class id shares.
constexpr GUID kBaseClsid = {0x0CB4EC9A, 0xAD28, 0x48BB, {0x9B, 0xAF, 0x88, 0x84, 0, 0, 0, 0}};

}  // namespace

std::uint32_t NameHash(std::string_view text) {
    return ztr::sdk::PluginNameHash(text);
}

CLSID ComponentClsid(std::uint32_t hash) {
    return ztr::sdk::PluginClsid(kBaseClsid, hash);
}

CLSID ComponentClsid(std::string_view libraryPath, std::string_view name) {
    if (libraryPath == kRootLibraryPath) {
        return ComponentClsid(NameHash(name));
    }
    const std::string_view folders =
        libraryPath.size() > kHashedPathOffset ? libraryPath.substr(kHashedPathOffset) : "";
    std::string text(folders);
    text += name;
    return ComponentClsid(NameHash(text));
}

std::string PluginName(std::string_view fileName) {
    return std::string(fileName.substr(0, fileName.rfind('.')));
}

std::string SubFolderLibraryPath(std::string_view parent, std::string_view folderName) {
    std::string path(parent);
    path += '.';
    for (char c : folderName) {
        path += c == '.' ? kFolderDot : c;
    }
    return path;
}

std::string SubFolderOf(std::string_view libraryPath) {
    const std::string root = std::string(kRootLibraryPath) + ".";
    if (!libraryPath.starts_with(root)) {
        return {};
    }
    std::string folders;
    for (char c : libraryPath.substr(root.size())) {
        folders += c == '.' ? '/' : c == kFolderDot ? '.' : c;
    }
    return folders + "/";
}

}  // namespace ztr::vst
