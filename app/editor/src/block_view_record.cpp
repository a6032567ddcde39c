// The block's record of the patch file, both directions, with the branches for older versions and
// the checks that let a damaged or foreign record fail cleanly instead of building half a block.
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "platform/archive.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/link_view.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"
#include "zontara/core/system_params.h"

ZTR_SOURCE_VERSION()

namespace {

// Versions 1 to 3 carry a second string after the label, nobody reads it any more.
constexpr DWORD kLastVersionWithExtraString = 3;
// From this version the active flag is always present and a missing block is recoverable.
constexpr DWORD kFirstRecoverableVersion = 3;
constexpr DWORD kFirstVersionWithComment = 5;
constexpr DWORD kFirstVersionWithSystemParams = 6;
constexpr DWORD kFirstVersionWithDialogState = 7;
constexpr DWORD kFirstVersionWithoutLinks = 8;

[[noreturn]] void Refuse(int cause, const std::string& text) {
    throw CArchiveException(cause, text);
}

// An entry of the parameter table that the block leaves empty (a variant of a block may lack a
// parameter the others have): it has no name and holds no value.
bool IsEmptyEntry(const ZTR_PARAM_INFO* pInfo) {
    return pInfo != nullptr && pInfo->pchName == nullptr;
}

}  // namespace

void CBlockView::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ztr::SerializeIntList(ar, m_exported);
        ar << kRecordVersion;
        SerializeOwner(ar);
        ar << POINT{m_rect.left, m_rect.top};
        const BOOL bReal = m_pInstance != nullptr && !m_bPlaceholder;
        ar << (bReal ? m_pInstance->GetBlockType()->GetCLSID() : m_clsid);
        ar << (m_pInstance != nullptr ? m_pInstance->GetLabel() : m_strLabel);
        ar << static_cast<LONG>(GetIconNumber());
        ar << DWORD{m_pInstance == nullptr || m_pInstance->IsActivated() ? 1u : 0u};
        SerializeParams(ar, kRecordVersion);
        SerializeDialogState(ar, kRecordVersion);
        SerializePrivateData(ar);
        SerializeLinks(ar, m_outputLinks);
        SerializeLinks(ar, m_inputLinks);
        ar << m_strComment;
        return;
    }

    std::vector<LONG> exported;
    ztr::SerializeIntList(ar, exported);
    DWORD dwVersion = 0;
    ar >> dwVersion;
    if (dwVersion == 0 || dwVersion > kNewestLoadedVersion) {
        char szText[96];
        std::snprintf(szText, sizeof szText, "A block record of version %u cannot be read.",
                      static_cast<unsigned>(dwVersion));
        Refuse(CArchiveException::badSchema, szText);
    }
    SerializeOwner(ar);
    POINT position{};
    GUID clsid{};
    std::string strLabel;
    ar >> position >> clsid >> strLabel;
    if (dwVersion <= kLastVersionWithExtraString) {
        std::string strUnused;
        ar >> strUnused;
    }
    m_clsid = clsid;
    m_strLabel = strLabel;
    LoadInstance(clsid, strLabel, dwVersion);

    LONG nIcon = -1;
    ar >> nIcon;
    const DWORD dwActiveBits = ZTREF_ACTIVE_EVENT | ZTREF_ACTIVE_POLLING;
    if (dwVersion >= kFirstRecoverableVersion || (GetInfo().dwExecutionFlags & dwActiveBits) != 0) {
        DWORD dwActivated = 1;
        ar >> dwActivated;
        const int nActivation = GetInfo().iNumParams + kSystemParamActivation;
        // The activation parameter is a command that toggles the flag.
        if (!IsBroken() && (dwActivated == 1) != (m_pInstance->IsActivated() != FALSE))
            m_pInstance->SetParam(nActivation, CParamValue());
    }
    SerializeParams(ar, dwVersion);
    SerializeDialogState(ar, dwVersion);
    SerializePrivateData(ar);
    if (dwVersion == 1) {
        DWORD dwUnused = 0;
        ar >> dwUnused;
    }
    m_bLinksInRecord = dwVersion < kFirstVersionWithoutLinks ? TRUE : FALSE;
    if (m_bLinksInRecord) {
        SerializeLinks(ar, m_outputLinks);
        SerializeLinks(ar, m_inputLinks);
    }
    if (dwVersion >= kFirstVersionWithComment)
        ar >> m_strComment;

    m_exported = std::move(exported);
    FilterExported();
    LoadIcon(nIcon, strLabel);
    m_rect = RECT{position.x, position.y, position.x, position.y};
    UpdateLayout();
    RestoreDialogState();
}

void CBlockView::LoadInstance(const GUID& clsid, const std::string& strLabel, DWORD dwVersion) {
    CEnginePatchView* pPatch = GetPatchView();
    CPatchData* pData = pPatch != nullptr ? pPatch->GetPatchData() : nullptr;
    CManager* pManager = pData != nullptr ? pData->GetManager() : nullptr;
    CLibraryTree* pTree = pManager != nullptr ? pManager->GetLibraryTree() : nullptr;
    CBlockType* pType = pTree != nullptr ? pTree->FindBlockType(clsid) : nullptr;
    if (pType == nullptr) {
        Report("Block \"" + strLabel + "\" not installed.\n", MESSAGE_LEVEL_ERROR);
    } else if (pData->AddBlock(pType, this, pType->GetName(), FALSE) == nullptr ||
               m_pInstance == nullptr) {
        Report("Cannot instantiate a \"" + strLabel + "\" block.\n", MESSAGE_LEVEL_ERROR);
    } else {
        m_pInstance->SetLabel(strLabel);
        return;
    }
    if (dwVersion < kFirstRecoverableVersion) {
        const char* const pszAbort =
            "Old file version, can't recover block loading failure, aborting...\n";
        Report(pszAbort, MESSAGE_LEVEL_ERROR);
        Refuse(CArchiveException::genericException, pszAbort);
    }
    // The rest of the record is read as usual; the patch view deletes the block after loading.
    SetBroken(TRUE);
    m_pInstance = new CBlockInstance(nullptr, nullptr);
    m_bPlaceholder = TRUE;
    m_pInstance->SetLabel(strLabel);
}

void CBlockView::LoadIcon(int nIcon, const std::string& strLabel) {
    const int nIcons = GetInfo().iNumIcons;
    if (nIcons <= 0 || IsBroken())
        return;  // no icon (-1)
    if (nIcon < 0 || nIcon >= nIcons) {
        Report("Block \"" + strLabel + "\": icon number out of range.\n", MESSAGE_LEVEL_WARNING);
        ++m_nLoadRepairs;
        nIcon = 0;
    }
    SetIcon(nIcon);
}

void CBlockView::SerializeParams(CArchive& ar, DWORD dwVersion) {
    if (ar.IsStoring()) {
        const int nDeclared = m_bPlaceholder ? 0 : GetInfo().iNumParams;
        ar << static_cast<DWORD>(nDeclared) << kStoredSystemParams;
        for (int ID = 0; ID < nDeclared + static_cast<int>(kStoredSystemParams); ++ID) {
            const ZTR_PARAM_INFO* pInfo =
                m_pInstance != nullptr ? m_pInstance->GetParamInfo(ID) : nullptr;
            // Values are stored for the parameters the block declares; any other entry is
            // written as a command, which has none.
            const ZTR_PARAM_TYPE type =
                pInfo != nullptr && !IsEmptyEntry(pInfo) ? pInfo->type : ZTRP_COMMAND_PARAM;
            ar << static_cast<DWORD>(type);
            if (type == ZTRP_COMMAND_PARAM)
                continue;
            CParamValue value;
            m_pInstance->GetParam(ID, &value);
            value.Serialize(ar);
        }
        return;
    }
    DWORD dwDeclared = 0;
    DWORD dwSystem = 0;
    ar >> dwDeclared;
    if (dwVersion >= kFirstVersionWithSystemParams)
        ar >> dwSystem;
    // Every entry holds at least its type.
    ar.CheckCount(static_cast<ULONGLONG>(dwDeclared) + dwSystem, sizeof(DWORD));
    for (DWORD i = 0; i < dwDeclared; ++i)
        LoadParamValue(static_cast<int>(i), ar);
    // System parameters follow the type's current declared ones, however many the file had.
    const int nFirstSystem = GetInfo().iNumParams;
    for (DWORD k = 0; k < dwSystem; ++k)
        LoadParamValue(nFirstSystem + static_cast<int>(k), ar);
}

void CBlockView::LoadParamValue(int nParam, CArchive& ar) {
    DWORD dwType = 0;
    ar >> dwType;
    CParamValue value;
    if (dwType != static_cast<DWORD>(ZTRP_COMMAND_PARAM))
        value.Serialize(ar);
    if (IsBroken() || m_pInstance == nullptr)
        return;
    const ZTR_PARAM_INFO* pInfo = nParam >= 0 && nParam < GetInfo().iNumParams + kNumSystemParams
                                      ? m_pInstance->GetParamInfo(nParam)
                                      : nullptr;
    // Earlier files hold a value for an empty entry too: there is nothing to give it to.
    if (IsEmptyEntry(pInfo))
        return;
    if (pInfo != nullptr && dwType == static_cast<DWORD>(pInfo->type) &&
        value.GetType() == ParamTypeToCast(pInfo->type)) {
        if (pInfo->type != ZTRP_COMMAND_PARAM)
            m_pInstance->SetParam(nParam, value);
        return;
    }
    char szText[512];
    std::snprintf(szText, sizeof szText, "Block \"%s\", ParamID %d: wrong param type or ID.\n",
                  m_pInstance->GetLabel().c_str(), nParam);
    Report(szText, MESSAGE_LEVEL_WARNING);
    ++m_nLoadRepairs;
}

void CBlockView::SerializeDialogState(CArchive& ar, DWORD dwVersion) {
    if (ar.IsStoring())
        TakeDialogState();
    if (ar.IsStoring() || dwVersion >= kFirstVersionWithDialogState) {
        m_dialogState.Serialize(ar);
        return;
    }
    POINT ptUnused{};
    DWORD dwUnused = 0;
    ar >> ptUnused >> dwUnused;
    if (dwVersion >= 2)
        ar >> dwUnused;
    m_dialogState = CBlockDlgStatus{};
}

void CBlockView::SerializePrivateData(CArchive& ar) {
    const std::string strLabel = m_pInstance != nullptr ? m_pInstance->GetLabel() : m_strLabel;
    if (ar.IsStoring()) {
        DWORD dwSize = 0;
        if (m_pInstance != nullptr && !m_bPlaceholder &&
            FAILED(m_pInstance->GetPrivateDataSize(&dwSize)))
            dwSize = 0;
        std::vector<BYTE> data;
        if (dwSize > 0) {
            try {
                data.resize(dwSize);
            } catch (const std::bad_alloc&) {
                // A size without its bytes would make the rest of the file unreadable: the
                // record says there is no private data instead.
                ar << DWORD{0};
                Report("Block \"" + strLabel + "\": can't save private data\n",
                       MESSAGE_LEVEL_WARNING);
                return;
            }
            m_pInstance->SavePrivateData(data.data());
        }
        ar << dwSize;
        if (dwSize > 0)
            ar.Write(data.data(), data.size());
        return;
    }
    DWORD dwSize = 0;
    ar >> dwSize;
    // A size beyond the end of the file is a damaged record, not a reason to allocate.
    ar.CheckCount(dwSize, 1);
    std::vector<BYTE> data(dwSize);
    if (dwSize > 0)
        ar.Read(data.data(), data.size());
    if (IsBroken() || dwSize == 0)
        return;
    if (FAILED(m_pInstance->LoadPrivateData(dwSize, data.data()))) {
        Report("Block \"" + strLabel + "\": failed to load private data size.\n",
               MESSAGE_LEVEL_WARNING);
        ++m_nLoadRepairs;
    }
}

void CBlockView::SerializeLinks(CArchive& ar, std::vector<CObjectView*>& links) {
    if (ar.IsStoring()) {
        ar.WriteCount(links.size());
        for (CObjectView* pLink : links)
            ar.WriteObject(pLink);
        return;
    }
    const DWORD_PTR nCount = ar.ReadCount();
    // Every reference takes at least a WORD.
    ar.CheckCount(nCount, sizeof(WORD));
    links.clear();
    for (DWORD_PTR i = 0; i < nCount; ++i) {
        // The links belong to the patch view's object list, which claims them; an object of
        // another class fails the load.
        CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CLinkView));
        if (pObject != nullptr)
            links.push_back(static_cast<CLinkView*>(pObject));
    }
}

namespace {

// Keeps the entries for which belongs holds, each once, in their order; returns how many went.
template <typename Belongs>
int KeepOwnLinks(std::vector<CObjectView*>& links, Belongs belongs) {
    std::unordered_set<const CObjectView*> kept;
    const size_t nBefore = links.size();
    std::erase_if(links, [&](const CObjectView* pLink) {
        return !belongs(pLink) || !kept.insert(pLink).second;
    });
    return static_cast<int>(nBefore - links.size());
}

}  // namespace

void CBlockView::DropForeignLinks() {
    // A list naming another block's link would keep that link after it is deleted with its own
    // ends, and a doubled entry would detach it twice.
    m_nLinkListRepairs += KeepOwnLinks(m_outputLinks, [this](const CObjectView* pObject) {
        const auto* pLink = dynamic_cast<const CBlockLinkView*>(pObject);
        return pLink != nullptr && pLink->GetSource() == this;
    });
    m_nLinkListRepairs += KeepOwnLinks(m_inputLinks, [this](const CObjectView* pObject) {
        const auto* pLink = dynamic_cast<const CLinkView*>(pObject);
        return pLink != nullptr && pLink->GetDestination() == this;
    });
}

void CBlockView::NoteLinkJoined() {
    if (m_bLinksInRecord)
        ++m_nLinkListRepairs;
}
