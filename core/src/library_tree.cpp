#include "zontara/core/library_tree.h"

#include <algorithm>
#include <filesystem>

#include "catalog_text.h"
#include "zontara/core/block_icon.h"
#include "zontara/core/block_type.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/patch_macro.h"

namespace {

constexpr const char* kMacroExtension = ".ztr";

}  // namespace

CLibraryTree::CLibraryTree(ICatalogHost* pManager)
    : CLibrary("[root]", nullptr, nullptr),
      m_pManager(pManager),
      m_pIconLoader(&CBlockIconResourceLoader::Instance()) {
    m_pLibraryTree = this;
}

CLibraryTree::~CLibraryTree() {
    CLibrary::Clear();
    DeleteCatalogItems();
}

BOOL CLibraryTree::Reload() {
    if (GetInUseCount() != 0)
        return FALSE;
    SaveAndClear();
    return Enumerate();
}

void CLibraryTree::SaveAndClear() {
    if (m_bFilled)
        SavePersonalization();
    CLibrary::Clear();
    DeleteCatalogItems();
    m_bFilled = FALSE;
}

void CLibraryTree::Clear() {
    SaveAndClear();
}

void CLibraryTree::DeleteCatalogItems() {
    m_blockTypes.ForEach([](REFCLSID, CBlockType* pBlockType) { delete pBlockType; });
    m_blockTypes.RemoveAll();
    m_datatypes.ForEach([](REFCLSID, CDatatypeType* pDatatype) { delete pDatatype; });
    m_datatypes.RemoveAll();
    for (CPatchMacro* pMacro : m_allMacros)
        delete pMacro;
    m_allMacros.clear();
}

void CLibraryTree::DiscardBlockType(CBlockType* pBlockType) {
    for (CLibrary* pLibrary : pBlockType->GetLibraries())
        pLibrary->RemoveBlockType(pBlockType);
    delete pBlockType;
}

CBlockType* CLibraryTree::GetNextBlockType(POSITION& pos) const {
    CLSID clsid;
    CBlockType* pBlockType = nullptr;
    m_blockTypes.GetNextAssoc(pos, clsid, pBlockType);
    return pBlockType;
}

CDatatypeType* CLibraryTree::GetNextDatatype(POSITION& pos) const {
    CLSID clsid;
    CDatatypeType* pDatatype = nullptr;
    m_datatypes.GetNextAssoc(pos, clsid, pDatatype);
    return pDatatype;
}

void CLibraryTree::LoadPersonalization() {
    if (m_pPersonalizer != nullptr)
        m_pPersonalizer->LoadPersonalization(*this);
    m_datatypes.ForEach([this](REFCLSID, CDatatypeType* pDatatype) {
        if (!LoadUserCommonTasks(pDatatype))
            LoadDefaultCommonTasks(pDatatype);
    });
}

void CLibraryTree::SavePersonalization() {
    if (m_pPersonalizer != nullptr)
        m_pPersonalizer->SavePersonalization(*this);
    m_datatypes.ForEach([this](REFCLSID, CDatatypeType* pDatatype) { SaveCommonTasks(pDatatype); });
}

void CLibraryTree::EnumerateMacros(const std::string& strFolder) {
    if (strFolder.empty())
        return;
    std::string folder = strFolder;
    if (folder.back() != '/')
        folder += '/';
    std::error_code error;
    std::vector<std::string> names;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Patch files are matched as the system's file search does: the extension in any case.
        if (name.size() < 4 ||
            !ztr::catalog::EqualsNoCase(std::string_view(name).substr(name.size() - 4),
                                        kMacroExtension)) {
            continue;
        }
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            names.push_back(name);
    }
    // The file system's order is arbitrary; a sorted one makes the tree the same on every start.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        auto* pMacro = new CPatchMacro(folder + name, this);
        AddMacro(pMacro, pMacro->GetFileTitle());
        m_allMacros.push_back(pMacro);
    }
}

void CLibraryTree::Report(const char* pszText, int nLevel) const {
    if (m_pManager != nullptr)
        m_pManager->Message(0, pszText, nLevel);
}

std::string CLibraryTree::DatatypeSection(REFCLSID clsid) {
    return "PersonalizedDataTypes\\" + ztr::GuidToString(clsid);
}
