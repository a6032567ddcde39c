// The patch's block list: instances made through the catalog, connected to the manager.
#include <algorithm>

#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/patch_data.h"

CPatchData::CPatchData(CManager* pManager) : m_pManager(pManager) {}

CPatchData::~CPatchData() {
    for (CBlockInstance* pInstance : m_blocks) {
        if (!Disconnect(pInstance))
            break;
        pInstance->GetBlockType()->DeleteInstance(pInstance);
    }
    m_blocks.clear();
}

void CPatchData::Report(DWORD_PTR dwCookie, const char* pszText, int nLevel) const {
    if (m_pManager != nullptr)
        m_pManager->Message(dwCookie, pszText, nLevel);
}

CBlockInstance* CPatchData::AddBlock(CBlockType* pBlockType, CEngineBlockView* pBlockView,
                                     const std::string& strName, BOOL bMakeLabel) {
    CBlockInstance* pInstance =
        pBlockType != nullptr ? pBlockType->CreateInstance(this, pBlockView, bMakeLabel) : nullptr;
    if (pInstance == nullptr) {
        Report(0,
               pBlockType != nullptr && pBlockType->IsInstanceLimitReached(this)
                   ? "Too many instances of this block in the patch.\n"
                   : "BlockType->CreateInstance() FAILED!\n",
               MESSAGE_LEVEL_ERROR);
        return nullptr;
    }
    pInstance->SetName(strName);
    if (m_pManager == nullptr ||
        FAILED(pInstance->ConnectToManager(m_pManager, static_cast<IUnknown*>(m_pManager)))) {
        Report(pInstance->GetCookie(), "Block->ConnectToManager() FAILED!\n", MESSAGE_LEVEL_ERROR);
        pBlockType->DeleteInstance(pInstance);
        return nullptr;
    }
    m_blocks.push_back(pInstance);
    return pInstance;
}

BOOL CPatchData::Disconnect(CBlockInstance* pInstance) {
    if (!pInstance->IsConnectedToManager() || FAILED(pInstance->DisconnectFromManager())) {
        Report(pInstance->GetCookie(), "Block->DisconnectToManager() FAILED!\n",
               MESSAGE_LEVEL_ERROR);
        return FALSE;
    }
    return TRUE;
}

BOOL CPatchData::RemoveBlock(CBlockInstance* pInstance) {
    if (pInstance == nullptr || !Disconnect(pInstance))
        return FALSE;
    m_blocks.erase(std::remove(m_blocks.begin(), m_blocks.end(), pInstance), m_blocks.end());
    pInstance->GetBlockType()->DeleteInstance(pInstance);
    return TRUE;
}
