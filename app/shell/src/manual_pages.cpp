#include "zontara/app/shell/manual_pages.h"

#include <filesystem>

#include "platform/guid.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_type.h"

ZTR_SOURCE_VERSION()

namespace ztr {

std::string ManualFolder(const std::string& strProgramFolder) {
    return (std::filesystem::path(strProgramFolder) / ".." / "share" / "doc" / "zontara")
        .lexically_normal()
        .string();
}

std::string BlockLibraryPage(const CBlockType& type) {
    return std::filesystem::path(type.GetModulePath()).stem().string() + ".html";
}

std::string BlockAnchor(const CBlockType& type) {
    std::string text = GuidToString(type.GetCLSID());
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, text.size() - 2);
    return text;
}

}  // namespace ztr
