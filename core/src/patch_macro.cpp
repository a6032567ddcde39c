#include "zontara/core/patch_macro.h"

#include "zontara/core/library.h"

IMPLEMENT_DYNAMIC(CPatchMacro, CObject)

namespace {

std::string LastDotPart(const std::string& text) {
    const std::size_t dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(dot + 1);
}

}  // namespace

CPatchMacro::CPatchMacro(std::string strFilePath, CLibraryTree* pLibraryTree)
    : m_pLibraryTree(pLibraryTree),
      m_strName(LastDotPart(FileTitleOf(strFilePath))),
      m_strFilePath(std::move(strFilePath)) {}

std::string CPatchMacro::GetTreePath() const {
    return m_libraries.empty() ? m_strName : m_libraries.front()->BuildPath(m_strName);
}

std::string CPatchMacro::GetFileTitle() const {
    return FileTitleOf(m_strFilePath);
}

std::string CPatchMacro::FileTitleOf(const std::string& strFilePath) {
    const std::size_t slash = strFilePath.rfind('/');
    std::string title = slash == std::string::npos ? strFilePath : strFilePath.substr(slash + 1);
    const std::size_t dot = title.rfind('.');
    if (dot != std::string::npos)
        title.erase(dot);
    return title;
}
