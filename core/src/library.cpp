#include "zontara/core/library.h"

#include <algorithm>

#include "catalog_text.h"
#include "zontara/core/block_type.h"
#include "zontara/core/patch_macro.h"

using ztr::catalog::EqualsNoCase;
using ztr::catalog::SplitFirstDot;

IMPLEMENT_DYNAMIC(CLibrary, CObject)

namespace {

template <class T>
bool EraseFrom(std::vector<T*>& list, T* pItem) {
    const auto it = std::find(list.begin(), list.end(), pItem);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

}  // namespace

CLibrary::CLibrary(std::string strName, CLibraryTree* pLibraryTree, CLibrary* pParent)
    : m_strName(std::move(strName)), m_pLibraryTree(pLibraryTree), m_pParent(pParent) {}

CLibrary::~CLibrary() {
    CLibrary::Clear();
}

void CLibrary::Clear() {
    for (CLibrary* pLibrary : m_subLibraries)
        delete pLibrary;
    m_subLibraries.clear();
    // The copies are this library's; the real items only stop naming it, so that no item keeps a
    // pointer to a library that is gone.
    for (CBlockType* pBlockType : m_blockTypes) {
        if (pBlockType->IsKindOf(RUNTIME_CLASS(CVirtualBlockType)))
            delete pBlockType;
        else
            EraseFrom(pBlockType->GetLibraries(), this);
    }
    m_blockTypes.clear();
    for (CPatchMacro* pMacro : m_macros) {
        if (pMacro->IsVirtual())
            delete pMacro;
        else
            EraseFrom(pMacro->GetLibraries(), this);
    }
    m_macros.clear();
}

void CLibrary::ForgetPatch(CPatchData* pPatchKey) {
    for (CBlockType* pBlockType : m_blockTypes)
        pBlockType->ForgetPatch(pPatchKey);
    for (CLibrary* pLibrary : m_subLibraries)
        pLibrary->ForgetPatch(pPatchKey);
}

bool CLibrary::RemoveSubLibrary(CLibrary* pLibrary) {
    return EraseFrom(m_subLibraries, pLibrary);
}

bool CLibrary::RemoveBlockType(CBlockType* pBlockType) {
    return EraseFrom(m_blockTypes, pBlockType);
}

bool CLibrary::RemoveMacro(CPatchMacro* pMacro) {
    return EraseFrom(m_macros, pMacro);
}

CLibrary* CLibrary::FindSubLibrary(const std::string& strName) const {
    for (CLibrary* pLibrary : m_subLibraries) {
        if (EqualsNoCase(pLibrary->m_strName, strName))
            return pLibrary;
    }
    return nullptr;
}

const CLibrary* CLibrary::WalkToLast(const std::string& strPath, std::string* pLast) const {
    const std::size_t lastDot = strPath.rfind('.');
    if (lastDot == std::string::npos) {
        *pLast = strPath;
        return this;
    }
    *pLast = strPath.substr(lastDot + 1);
    std::string_view rest(strPath.data(), lastDot);
    const CLibrary* pLibrary = this;
    for (bool more = true; more && pLibrary != nullptr;) {
        std::string_view head;
        more = SplitFirstDot(rest, &head, &rest);
        pLibrary = pLibrary->FindSubLibrary(std::string(head));
    }
    return pLibrary;
}

CBlockType* CLibrary::FindBlockTypeByPath(const std::string& strPath) const {
    std::string last;
    const CLibrary* pLibrary = WalkToLast(strPath, &last);
    if (pLibrary == nullptr)
        return nullptr;
    for (CBlockType* pBlockType : pLibrary->m_blockTypes) {
        if (EqualsNoCase(pBlockType->GetName(), last))
            return pBlockType;
    }
    return nullptr;
}

CPatchMacro* CLibrary::FindMacro(const std::string& strName) const {
    for (CPatchMacro* pMacro : m_macros) {
        if (EqualsNoCase(pMacro->GetName(), strName))
            return pMacro;
    }
    return nullptr;
}

CPatchMacro* CLibrary::FindMacroByPath(const std::string& strPath) const {
    std::string last;
    const CLibrary* pLibrary = WalkToLast(strPath, &last);
    return pLibrary != nullptr ? pLibrary->FindMacro(last) : nullptr;
}

std::string CLibrary::BuildPath(const std::string& strName) const {
    if (m_pParent == nullptr)
        return strName;
    std::string path = m_pParent->BuildPath(m_strName);
    if (!strName.empty()) {
        path += '.';
        path += strName;
    }
    return path;
}

std::string CLibrary::GetPath() const {
    return BuildPath(std::string());
}

CLibrary* CLibrary::FindOrAddSubLibrary(const std::string& strName) {
    CLibrary* pLibrary = FindSubLibrary(strName);
    if (pLibrary == nullptr) {
        pLibrary = new CLibrary(strName, m_pLibraryTree, this);
        m_subLibraries.push_back(pLibrary);
    }
    return pLibrary;
}

void CLibrary::AddBlockType(CBlockType* pBlockType, const std::string& strPath) {
    CLibrary* pLibrary = this;
    std::string_view rest(strPath);
    while (!rest.empty()) {
        std::string_view head;
        SplitFirstDot(rest, &head, &rest);
        pLibrary = pLibrary->FindOrAddSubLibrary(std::string(head));
    }
    pLibrary->m_blockTypes.push_back(pBlockType);
    pBlockType->GetLibraries().push_back(pLibrary);
}

void CLibrary::AddMacro(CPatchMacro* pMacro, const std::string& strPath) {
    CLibrary* pLibrary = this;
    std::string_view rest(strPath);
    std::string_view head;
    while (SplitFirstDot(rest, &head, &rest))
        pLibrary = pLibrary->FindOrAddSubLibrary(std::string(head));
    // head is now the part after the last dot (the whole path when it has none); a path that is
    // empty or ends with a dot leaves the name as it was.
    if (!head.empty())
        pMacro->SetName(std::string(head));
    pLibrary->m_macros.push_back(pMacro);
    pMacro->GetLibraries().push_back(pLibrary);
}

void CLibrary::ReleaseUnusedIcons() {
    for (CBlockType* pBlockType : m_blockTypes)
        pBlockType->ReleaseUnusedIcons();
    for (CLibrary* pLibrary : m_subLibraries)
        pLibrary->ReleaseUnusedIcons();
}
