#include "zontara/core/block_type.h"

#include <cstdio>

#include "zontara/core/block_icon.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/library.h"
#include "zontara/core/library_tree.h"

IMPLEMENT_DYNAMIC(CBlockType, CCOMTypeInfo)
IMPLEMENT_DYNAMIC(CVirtualBlockType, CBlockType)

namespace {

IBlockIconLoader& IconLoaderOf(const CLibraryTree* pLibraryTree) {
    IBlockIconLoader* pLoader = pLibraryTree != nullptr ? pLibraryTree->GetIconLoader() : nullptr;
    return pLoader != nullptr ? *pLoader : CBlockIconResourceLoader::Instance();
}

}  // namespace

CBlockType::CBlockType(REFCLSID clsid, std::string strName, CLibraryTree* pLibraryTree)
    : CCOMTypeInfo(clsid, std::move(strName), pLibraryTree) {}

CBlockType::~CBlockType() {
    IBlockIconLoader& loader = IconLoaderOf(m_pLibraryTree);
    for (HICON hIcon : m_icons) {
        if (hIcon != nullptr)
            loader.DestroyIcon(hIcon);
    }
}

std::string CBlockType::GetPath() const {
    return m_libraries.empty() ? m_strName : m_libraries.front()->BuildPath(m_strName);
}

CBlockInstance* CBlockType::CreateInstance(CPatchData* pPatchKey, CEngineBlockView* pBlockView,
                                           BOOL bNameIt) {
    // The instance's place is taken before its component is made, so that two threads creating
    // under the same patch at once cannot both pass the limit. A limit below 1 is no limit.
    {
        std::lock_guard lock(m_countLock);
        int& count = m_instanceCounts[pPatchKey];
        const int max = m_nMaxNumInstances.load(std::memory_order_relaxed);
        if (max > 0 && count >= max)
            return nullptr;
        ++count;
    }
    auto* pInstance = new CBlockInstance(this, pPatchKey);
    if (!pInstance->Create(pBlockView)) {
        delete pInstance;
        std::lock_guard lock(m_countLock);
        const auto it = m_instanceCounts.find(pPatchKey);
        if (it != m_instanceCounts.end() && --it->second <= 0)
            m_instanceCounts.erase(it);
        return nullptr;
    }
    if (pBlockView != nullptr)
        pBlockView->SetBlockInstance(pInstance);

    const ZTR_BLOCK_INFO& info = pInstance->GetBlockInfo();
    m_nMaxNumInstances.store(info.iMaxNumInstances, std::memory_order_relaxed);
    if (m_pLibraryTree != nullptr)
        m_pLibraryTree->AddInUse();

    if (bNameIt) {
        const int n = m_nLabelCounter.fetch_add(1, std::memory_order_relaxed);
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%d", n);
        pInstance->SetLabel(m_strName + suffix);
    }
    if (info.iNumIcons > 0)
        SizeIconCache(info.iNumIcons);
    return pInstance;
}

BOOL CBlockType::DeleteInstance(CBlockInstance* pInstance) {
    if (pInstance == nullptr)
        return FALSE;
    CEngineBlockView* pBlockView = pInstance->GetBlockView();
    if (pBlockView != nullptr)
        pBlockView->SetBlockInstance(nullptr);
    if (!pInstance->Destroy()) {
        // The instance lives on, so its view keeps pointing at it.
        if (pBlockView != nullptr)
            pBlockView->SetBlockInstance(pInstance);
        return FALSE;
    }
    CPatchData* pPatchKey = pInstance->GetPatchKey();
    delete pInstance;
    {
        std::lock_guard lock(m_countLock);
        const auto it = m_instanceCounts.find(pPatchKey);
        if (it != m_instanceCounts.end() && --it->second <= 0)
            m_instanceCounts.erase(it);
    }
    if (m_pLibraryTree != nullptr)
        m_pLibraryTree->RemoveInUse();
    return TRUE;
}

BOOL CBlockType::IsInstanceLimitReached(CPatchData* pPatchKey) const {
    const int max = m_nMaxNumInstances.load(std::memory_order_relaxed);
    return max > 0 && GetInstanceCount(pPatchKey) >= max;
}

int CBlockType::GetInstanceCount(CPatchData* pPatchKey) const {
    std::lock_guard lock(m_countLock);
    const auto it = m_instanceCounts.find(pPatchKey);
    return it != m_instanceCounts.end() ? it->second : 0;
}

void CBlockType::ForgetPatch(CPatchData* pPatchKey) {
    std::lock_guard lock(m_countLock);
    m_instanceCounts.erase(pPatchKey);
}

void CBlockType::SizeIconCache(int nIcons) {
    std::lock_guard lock(m_iconLock);
    if (m_icons.empty()) {
        m_icons.assign(static_cast<std::size_t>(nIcons), nullptr);
        m_iconRefCounts.assign(static_cast<std::size_t>(nIcons), 0);
    }
}

int CBlockType::GetIconSlotCount() const {
    std::lock_guard lock(m_iconLock);
    return static_cast<int>(m_icons.size());
}

HICON CBlockType::LoadIcon(CBlockInstance* pInstance, int nIndex) {
    std::lock_guard lock(m_iconLock);
    // The cache was sized from the block's icon count; an index outside it (or a block whose icon
    // table is missing) has no icon rather than a slot outside the arrays.
    if (nIndex < 0 || nIndex >= static_cast<int>(m_icons.size()))
        return nullptr;
    const auto i = static_cast<std::size_t>(nIndex);
    if (m_icons[i] == nullptr) {
        const ZTR_BLOCK_INFO* pInfo = pInstance != nullptr ? &pInstance->GetBlockInfo() : nullptr;
        if (pInfo == nullptr || pInfo->lpdwIconResource == nullptr || nIndex >= pInfo->iNumIcons)
            return nullptr;
        const UINT nResourceId = pInfo->lpdwIconResource[i] & 0xFFFFu;
        HICON hIcon = IconLoaderOf(m_pLibraryTree).LoadIcon(pInfo->hModule, nResourceId);
        if (hIcon == nullptr)
            return nullptr;
        m_icons[i] = hIcon;
    }
    ++m_iconRefCounts[i];
    return m_icons[i];
}

int CBlockType::ReleaseIcon(int nIndex) {
    std::lock_guard lock(m_iconLock);
    if (nIndex < 0 || nIndex >= static_cast<int>(m_iconRefCounts.size()))
        return 0;
    return m_iconRefCounts[static_cast<std::size_t>(nIndex)]--;
}

void CBlockType::ReleaseUnusedIcons() {
    std::lock_guard lock(m_iconLock);
    IBlockIconLoader& loader = IconLoaderOf(m_pLibraryTree);
    for (std::size_t i = 0; i < m_icons.size(); ++i) {
        if (m_icons[i] != nullptr && m_iconRefCounts[i] == 0) {
            loader.DestroyIcon(m_icons[i]);
            m_icons[i] = nullptr;
        }
    }
}

CVirtualBlockType::CVirtualBlockType(CBlockType* pSource)
    : CBlockType(pSource->GetCLSID(), pSource->GetName(), pSource->GetLibraryTree()),
      m_pRealType(pSource->GetRealType()) {
    SetVendor(pSource->GetVendor());
    SetVersion(pSource->GetVersion());
    SetModulePath(pSource->GetModulePath());
    SetVirtual(TRUE);
}
