#include "freeframe_names.h"

namespace ztr::freeframe {

namespace {

// The twelve bytes every component's class id shares.
constexpr GUID kBaseClsid = {0xCEEFBD14, 0x88EE, 0x42C1, {0x84, 0xFC, 0x17, 0xBE, 0, 0, 0, 0}};

}  // namespace

std::uint32_t NameHash(std::string_view text) {
    std::uint32_t h = 0;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        // The signed byte, widened: a character from 0x80 on adds its code minus 256.
        h = h * 33u +
            static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    }
    return h;
}

CLSID ComponentClsid(std::uint32_t hash) {
    CLSID id = kBaseClsid;
    for (int k = 0; k < 4; ++k) {
        id.Data4[4 + k] = static_cast<unsigned char>(hash >> (8 * k));
    }
    return id;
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
