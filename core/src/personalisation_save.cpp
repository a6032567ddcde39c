#include <map>
#include <string>

#include "personalisation_registry.h"
#include "zontara/core/block_type.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/patch_macro.h"
#include "zontara/core/personalisation.h"
#include "zontara/core/personalisation_arrangement.h"

using namespace ztr::personalisation;

namespace {

bool IsPersonalized(const CPersonalInfo& info) {
    return info.HasPersonalizedName() || info.IsHidden();
}

void SaveRealBlockTypes(CLibraryTree& tree) {
    for (POSITION pos = tree.GetFirstBlockTypePosition(); pos != nullptr;) {
        CBlockType* pBlockType = tree.GetNextBlockType(pos);
        if (!IsPersonalized(*pBlockType)) {
            continue;
        }
        const std::string section =
            CCatalogPersonalization::BlockTypeSection(pBlockType->GetCLSID());
        WriteNameAndHidden(section, *pBlockType);
        WriteInt(section, kIsVirtual, 0);
    }
}

// A colour reset to the registered one also leaves the registry, so that the reset survives a
// restart.
void SaveLinkColors(CLibraryTree& tree) {
    for (POSITION pos = tree.GetFirstDatatypePosition(); pos != nullptr;) {
        CDatatypeType* pDatatype = tree.GetNextDatatype(pos);
        const std::string section = CLibraryTree::DatatypeSection(pDatatype->GetCLSID());
        if (pDatatype->HasCustomColor()) {
            WriteInt(section, kLinkColor, static_cast<int>(pDatatype->GetLinkColor()));
        } else {
            DeleteValue(section, kLinkColor);
        }
    }
}

void SaveRealMacros(CLibraryTree& tree) {
    for (CPatchMacro* pMacro : tree.GetAllMacros()) {
        if (!IsPersonalized(*pMacro)) {
            continue;
        }
        const std::string section = CCatalogPersonalization::MacroSection(pMacro->GetTreePath());
        WriteNameAndHidden(section, *pMacro);
        WriteInt(section, kIsVirtual, 0);
    }
}

class CArrangementWriter {
public:
    // The library's own section (none for the root), then its copies, then the libraries below.
    void SaveLibrary(const CLibrary& library) {
        if (library.GetParent() != nullptr) {
            const std::string section = CCatalogPersonalization::LibrarySection(library.GetPath());
            if (library.IsVirtual()) {
                WriteInt(section, kIsVirtual, 1);
            }
            if (IsPersonalized(library)) {
                WriteNameAndHidden(section, library);
            }
        }
        for (CBlockType* pBlockType : library.GetBlockTypes()) {
            if (CLibraryArrangement::IsVirtualBlockType(pBlockType)) {
                SaveBlockTypeCopy(*pBlockType);
            }
        }
        for (CPatchMacro* pMacro : library.GetMacros()) {
            if (pMacro->IsVirtual()) {
                SaveMacroCopy(*pMacro);
            }
        }
        for (const CLibrary* pSubLibrary : library.GetSubLibraries()) {
            SaveLibrary(*pSubLibrary);
        }
    }

private:
    // Every copy of a type gets a subkey of its own in the type's section, so that all of them,
    // and the real type's own values beside them, survive.
    void SaveBlockTypeCopy(const CBlockType& copy) {
        const int number = ++m_copyNumbers[copy.GetCLSID()];
        const std::string section = CCatalogPersonalization::BlockTypeSection(copy.GetCLSID()) +
                                    "\\" + kCopyPrefix + std::to_string(number);
        WriteInt(section, kIsVirtual, 1);
        WriteNameAndHidden(section, copy);
        WriteString(section, kPath, copy.GetPath());
    }

    static void SaveMacroCopy(const CPatchMacro& copy) {
        const std::string section = CCatalogPersonalization::MacroSection(copy.GetTreePath());
        WriteInt(section, kIsVirtual, 1);
        WriteNameAndHidden(section, copy);
        WriteString(section, kOriginalPath, copy.GetFileTitle());
    }

    std::map<CLSID, int> m_copyNumbers;
};

}  // namespace

void CCatalogPersonalization::SavePersonalization(CLibraryTree& tree) {
    DeleteSection(kBlockTypesKey);
    DeleteSection(kMacrosKey);
    DeleteSection(kLibrariesKey);
    SaveRealBlockTypes(tree);
    SaveLinkColors(tree);
    SaveRealMacros(tree);
    CArrangementWriter().SaveLibrary(tree);
}
