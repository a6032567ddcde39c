#include "zontara/core/personalisation_arrangement.h"

#include <algorithm>
#include <vector>

#include "zontara/core/block_type.h"
#include "zontara/core/library.h"
#include "zontara/core/patch_macro.h"

namespace {

// A copy shows a name of its own from the start: the copied item's personalized name, or else
// the item's name.
void CopyPersonalInfo(CPersonalInfo& copy, const CPersonalInfo& source, const std::string& name) {
    copy.CopyFrom(source);
    copy.SetVirtual(TRUE);
    if (!copy.HasPersonalizedName()) {
        copy.SetPersonalizedName(name);
    }
}

void ReplaceLibrary(std::vector<CLibrary*>& libraries, CLibrary* pOld, CLibrary* pNew) {
    const auto it = std::find(libraries.begin(), libraries.end(), pOld);
    if (it != libraries.end()) {
        *it = pNew;
    } else {
        libraries.push_back(pNew);
    }
}

}  // namespace

bool CLibraryArrangement::IsVirtualBlockType(const CBlockType* pBlockType) {
    return pBlockType->IsKindOf(RUNTIME_CLASS(CVirtualBlockType));
}

// ---- Copies ------------------------------------------------------------------------------------

CBlockType* CLibraryArrangement::AddVirtualBlockType(CBlockType* pBlockType, CLibrary* pTarget) {
    auto* pCopy = new CVirtualBlockType(pBlockType);
    CopyPersonalInfo(*pCopy, *pBlockType, pBlockType->GetName());
    pTarget->AppendBlockType(pCopy);
    pCopy->GetLibraries().push_back(pTarget);
    return pCopy;
}

CPatchMacro* CLibraryArrangement::MakeVirtualMacro(CPatchMacro* pMacro) {
    auto* pCopy = new CPatchMacro(pMacro->GetPath(), pMacro->GetLibraryTree());
    pCopy->SetName(pMacro->GetName());
    CopyPersonalInfo(*pCopy, *pMacro, pMacro->GetName());
    return pCopy;
}

CPatchMacro* CLibraryArrangement::AddVirtualMacro(CPatchMacro* pMacro, CLibrary* pTarget) {
    CPatchMacro* pCopy = MakeVirtualMacro(pMacro);
    pTarget->AppendMacro(pCopy);
    pCopy->GetLibraries().push_back(pTarget);
    return pCopy;
}

CLibrary* CLibraryArrangement::CreateVirtualCopy(CLibrary* pLibrary, CLibrary* pTarget) {
    auto* pCopy = new CLibrary(pLibrary->GetName(), pLibrary->GetLibraryTree(), pTarget);
    CopyPersonalInfo(*pCopy, *pLibrary, pLibrary->GetName());
    for (CBlockType* pBlockType : pLibrary->GetBlockTypes()) {
        AddVirtualBlockType(pBlockType, pCopy);
    }
    for (CPatchMacro* pMacro : pLibrary->GetMacros()) {
        AddVirtualMacro(pMacro, pCopy);
    }
    for (CLibrary* pSubLibrary : pLibrary->GetSubLibraries()) {
        CreateVirtualCopy(pSubLibrary, pCopy);
    }
    pTarget->AppendSubLibrary(pCopy);
    return pCopy;
}

// ---- Moves -------------------------------------------------------------------------------------

CLibrary* CLibraryArrangement::MoveTo(CLibrary* pLibrary, CLibrary* pTarget) {
    if (!pLibrary->IsVirtual()) {
        CLibrary* pCopy = CreateVirtualCopy(pLibrary, pTarget);
        pLibrary->SetHidden(TRUE);
        return pCopy;
    }
    if (CLibrary* pParent = pLibrary->GetParent()) {
        pParent->RemoveSubLibrary(pLibrary);
    }
    pTarget->AppendSubLibrary(pLibrary);
    pLibrary->SetParent(pTarget);
    return pLibrary;
}

CBlockType* CLibraryArrangement::MoveBlockType(CLibrary* pLibrary, CBlockType* pBlockType,
                                               CLibrary* pTarget) {
    if (!IsVirtualBlockType(pBlockType)) {
        CBlockType* pCopy = AddVirtualBlockType(pBlockType, pTarget);
        pBlockType->SetHidden(TRUE);
        return pCopy;
    }
    pLibrary->RemoveBlockType(pBlockType);
    pTarget->AppendBlockType(pBlockType);
    ReplaceLibrary(pBlockType->GetLibraries(), pLibrary, pTarget);
    return pBlockType;
}

CPatchMacro* CLibraryArrangement::MoveMacro(CLibrary* pLibrary, CPatchMacro* pMacro,
                                            CLibrary* pTarget) {
    if (!pMacro->IsVirtual()) {
        CPatchMacro* pCopy = AddVirtualMacro(pMacro, pTarget);
        pMacro->SetHidden(TRUE);
        return pCopy;
    }
    pLibrary->RemoveMacro(pMacro);
    pTarget->AppendMacro(pMacro);
    ReplaceLibrary(pMacro->GetLibraries(), pLibrary, pTarget);
    return pMacro;
}

// ---- Deletion and reset ------------------------------------------------------------------------

void CLibraryArrangement::DeleteVirtual(CLibrary* pLibrary) {
    CLibrary* pParent = pLibrary->GetParent();
    // A real library (and the root) belongs to the installed layout.
    if (!pLibrary->IsVirtual() || pParent == nullptr) {
        return;
    }
    pParent->RemoveSubLibrary(pLibrary);
    // The library takes its sub-libraries and copies with it; real items only forget it.
    delete pLibrary;
}

void CLibraryArrangement::DeleteVirtualBlockType(CLibrary* pLibrary, CBlockType* pBlockType) {
    // A real block type belongs to the catalog's map.
    if (IsVirtualBlockType(pBlockType) && pLibrary->RemoveBlockType(pBlockType)) {
        delete pBlockType;
    }
}

void CLibraryArrangement::DeleteVirtualMacro(CLibrary* pLibrary, CPatchMacro* pMacro) {
    if (pMacro->IsVirtual() && pLibrary->RemoveMacro(pMacro)) {
        delete pMacro;
    }
}

void CLibraryArrangement::ResetLayout(CLibrary* pLibrary) {
    if (pLibrary->IsVirtual()) {
        DeleteVirtual(pLibrary);
        return;
    }
    pLibrary->SetHidden(FALSE);
    pLibrary->ResetPersonalizedName();
    // The lists shrink while they are walked: walk copies.
    for (CBlockType* pBlockType : std::vector<CBlockType*>(pLibrary->GetBlockTypes())) {
        if (IsVirtualBlockType(pBlockType)) {
            DeleteVirtualBlockType(pLibrary, pBlockType);
        } else {
            pBlockType->SetHidden(FALSE);
            pBlockType->ResetPersonalizedName();
        }
    }
    for (CPatchMacro* pMacro : std::vector<CPatchMacro*>(pLibrary->GetMacros())) {
        if (pMacro->IsVirtual()) {
            DeleteVirtualMacro(pLibrary, pMacro);
        } else {
            pMacro->SetHidden(FALSE);
            pMacro->ResetPersonalizedName();
        }
    }
    for (CLibrary* pSubLibrary : std::vector<CLibrary*>(pLibrary->GetSubLibraries())) {
        ResetLayout(pSubLibrary);
    }
}

// ---- Placing by path ---------------------------------------------------------------------------

CLibrary* CLibraryArrangement::FindOrCreateVirtualLibrary(CLibrary* pLibrary,
                                                          const std::string& strPath) {
    if (strPath.empty()) {
        return pLibrary;
    }
    CLibrary* pCurrent = pLibrary;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = strPath.find('.', start);
        const std::string part =
            strPath.substr(start, dot == std::string::npos ? dot : dot - start);
        CLibrary* pNext = pCurrent->FindSubLibrary(part);
        if (pNext == nullptr) {
            pNext = new CLibrary(part, pCurrent->GetLibraryTree(), pCurrent);
            pNext->SetVirtual(TRUE);
            pCurrent->AppendSubLibrary(pNext);
        }
        pCurrent = pNext;
        if (dot == std::string::npos) {
            return pCurrent;
        }
        start = dot + 1;
    }
}

void CLibraryArrangement::PlaceVirtualBlockType(CLibrary* pRoot, CBlockType* pCopy,
                                                const std::string& strPath) {
    const std::size_t lastDot = strPath.rfind('.');
    CLibrary* pLibrary = lastDot == std::string::npos
                             ? pRoot
                             : FindOrCreateVirtualLibrary(pRoot, strPath.substr(0, lastDot));
    pLibrary->AppendBlockType(pCopy);
    pCopy->GetLibraries().push_back(pLibrary);
}

void CLibraryArrangement::PlaceVirtualMacro(CLibrary* pRoot, CPatchMacro* pCopy,
                                            const std::string& strPath) {
    const std::size_t lastDot = strPath.rfind('.');
    CLibrary* pLibrary = pRoot;
    if (lastDot == std::string::npos) {
        pCopy->SetName(strPath);
    } else {
        pLibrary = FindOrCreateVirtualLibrary(pRoot, strPath.substr(0, lastDot));
        pCopy->SetName(strPath.substr(lastDot + 1));
    }
    pLibrary->AppendMacro(pCopy);
    pCopy->GetLibraries().push_back(pLibrary);
}
