#include <string>

#include "personalisation_registry.h"
#include "platform/guid.h"
#include "platform/profile.h"
#include "zontara/core/block_type.h"
#include "zontara/core/patch_macro.h"
#include "zontara/core/personalisation.h"
#include "zontara/core/personalisation_arrangement.h"

using namespace ztr::personalisation;

namespace {

void LoadRealBlockTypes(CLibraryTree& tree) {
    for (POSITION pos = tree.GetFirstBlockTypePosition(); pos != nullptr;) {
        CBlockType* pBlockType = tree.GetNextBlockType(pos);
        const std::string section =
            CCatalogPersonalization::BlockTypeSection(pBlockType->GetCLSID());
        // A section that is itself a copy (as older settings stored the one copy they kept) holds
        // the copy's values, not the real type's.
        if (ReadInt(section, kIsVirtual) == 0) {
            ReadNameAndHidden(section, *pBlockType, pBlockType->GetName());
        }
    }
}

void LoadRealMacros(CLibraryTree& tree) {
    for (CPatchMacro* pMacro : tree.GetAllMacros()) {
        ReadNameAndHidden(CCatalogPersonalization::MacroSection(pMacro->GetTreePath()), *pMacro,
                          pMacro->GetName());
    }
}

// The root is no item of the tree: only the libraries below it are personalised.
void LoadRealLibraries(CLibrary& library) {
    for (CLibrary* pSubLibrary : library.GetSubLibraries()) {
        ReadNameAndHidden(CCatalogPersonalization::LibrarySection(pSubLibrary->GetPath()),
                          *pSubLibrary, pSubLibrary->GetName());
        LoadRealLibraries(*pSubLibrary);
    }
}

void LoadVirtualLibraries(CLibraryTree& tree) {
    for (const std::string& name : SubsectionNames(kLibrariesKey)) {
        const std::string section = CCatalogPersonalization::LibrarySection(name);
        if (ReadInt(section, kIsVirtual) == 0) {
            continue;
        }
        CLibrary* pLibrary = CLibraryArrangement::FindOrCreateVirtualLibrary(&tree, name);
        ReadNameAndHidden(section, *pLibrary, pLibrary->GetName());
    }
}

void LoadBlockTypeCopy(CLibraryTree& tree, CBlockType* pBlockType, const std::string& section) {
    auto* pCopy = new CVirtualBlockType(pBlockType);
    ReadNameAndHidden(section, *pCopy, pCopy->GetName());
    CLibraryArrangement::PlaceVirtualBlockType(&tree, pCopy,
                                               ztr::GetProfileString(section.c_str(), kPath, ""));
}

// Copies of block types no longer installed are dropped (and so vanish at the next save).
void LoadVirtualBlockTypes(CLibraryTree& tree) {
    for (const std::string& name : SubsectionNames(kBlockTypesKey)) {
        CLSID clsid;
        if (!ztr::GuidFromString(name, &clsid)) {
            continue;
        }
        CBlockType* pBlockType = tree.FindBlockType(clsid);
        if (pBlockType == nullptr) {
            continue;
        }
        const std::string section = CCatalogPersonalization::BlockTypeSection(clsid);
        if (ReadInt(section, kIsVirtual) != 0) {
            LoadBlockTypeCopy(tree, pBlockType, section);
        }
        for (const std::string& copyName : SubsectionNames(section)) {
            const std::string copySection = section + "\\" + copyName;
            if (ReadInt(copySection, kIsVirtual) != 0) {
                LoadBlockTypeCopy(tree, pBlockType, copySection);
            }
        }
    }
}

// The copied macro by the dotted file title the enumeration placed it by.
CPatchMacro* FindOriginalMacro(CLibraryTree& tree, const std::string& strOriginalPath) {
    const std::size_t dot = strOriginalPath.find('.');
    if (dot == std::string::npos) {
        return tree.FindMacro(strOriginalPath);
    }
    CLibrary* pLibrary = tree.FindSubLibrary(strOriginalPath.substr(0, dot));
    return pLibrary != nullptr ? pLibrary->FindMacroByPath(strOriginalPath.substr(dot + 1))
                               : nullptr;
}

// Copies of macros that are no longer found are dropped.
void LoadVirtualMacros(CLibraryTree& tree) {
    for (const std::string& name : SubsectionNames(kMacrosKey)) {
        const std::string section = CCatalogPersonalization::MacroSection(name);
        if (ReadInt(section, kIsVirtual) == 0) {
            continue;
        }
        const std::string original = ztr::GetProfileString(section.c_str(), kOriginalPath, "");
        if (original.empty()) {
            continue;
        }
        CPatchMacro* pMacro = FindOriginalMacro(tree, original);
        if (pMacro == nullptr) {
            continue;
        }
        CPatchMacro* pCopy = CLibraryArrangement::MakeVirtualMacro(pMacro);
        ReadNameAndHidden(section, *pCopy, pCopy->GetName());
        CLibraryArrangement::PlaceVirtualMacro(&tree, pCopy, name);
    }
}

}  // namespace

std::string CCatalogPersonalization::BlockTypeSection(REFCLSID clsid) {
    return std::string(kBlockTypesKey) + "\\" + ztr::GuidToString(clsid);
}

std::string CCatalogPersonalization::MacroSection(const std::string& strTreePath) {
    return std::string(kMacrosKey) + "\\" + strTreePath;
}

std::string CCatalogPersonalization::LibrarySection(const std::string& strPath) {
    return std::string(kLibrariesKey) + "\\" + strPath;
}

void CCatalogPersonalization::LoadPersonalization(CLibraryTree& tree) {
    LoadRealBlockTypes(tree);
    LoadRealMacros(tree);
    LoadRealLibraries(tree);
    LoadVirtualLibraries(tree);
    LoadVirtualBlockTypes(tree);
    LoadVirtualMacros(tree);
}
