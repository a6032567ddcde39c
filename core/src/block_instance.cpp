// The block instance's life and its block information.
#include "zontara/core/block_instance.h"

#include "platform/com.h"
#include "zontara/contract_ids.h"
#include "zontara/core/block_type.h"
#include "zontara/core/channel.h"
#include "zontara/core/channel_consumer.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/editor_link.h"
#include "zontara/core/library_tree.h"

IMPLEMENT_DYNAMIC(CBlockInstance, CObject)

CBlockInstance::CBlockInstance(CBlockType* pBlockType, CPatchData* pPatchKey)
    : m_pBlockType(pBlockType),
      m_pPatchKey(pPatchKey),
      m_pInfo(std::make_unique<CBlockInfoCopy>()) {}

CBlockInstance::~CBlockInstance() {
    // An instance whose Create failed half-way is deleted without Destroy.
    Destroy();
}

BOOL CBlockInstance::Create(CEngineBlockView* pBlockView) {
    if (m_pBlockType == nullptr)
        return FALSE;
    if (FAILED(CoCreateInstance(m_pBlockType->GetCLSID(), nullptr, CLSCTX_INPROC_SERVER,
                                IID_IZontaraBlock, reinterpret_cast<void**>(&m_pBlock))) ||
        m_pBlock == nullptr) {
        m_pBlock = nullptr;
        return FALSE;
    }
    if (FAILED(
            m_pBlock->QueryInterface(IID_IZontaraBlockEx, reinterpret_cast<void**>(&m_pBlockEx))))
        m_pBlockEx = nullptr;

    ZTR_BLOCK_INFO* pBlockInfo = nullptr;
    if (FAILED(m_pBlock->GetBlockInfo(&pBlockInfo)) || pBlockInfo == nullptr) {
        Destroy();
        return FALSE;
    }
    m_pBlockInfo = pBlockInfo;
    m_pInfo = std::make_unique<CBlockInfoCopy>(*pBlockInfo);

    m_inputConnections.assign(GetNumInputs(), nullptr);
    MakeChannels(GetNumOutputs());
    SyncPinTable();
    m_sampled.resize(GetNumParams());

    const int nIDs = GetNumParams() + kNumSystemParams;
    m_enabled.resize(nIDs);
    for (int ID = 0; ID < nIDs; ++ID)
        m_enabled[ID] = (GetParamInfo(ID)->dwFlags & ZTRP_DISABLED_FLAG) == 0 ? 1 : 0;
    m_shownValues.assign(nIDs, CParamValue());
    // The system parameters' values live in their own fields: only the declared ones are held.
    m_blockValues.assign(GetNumParams(), CParamValue());

    for (int ID = 0; ID < GetNumParams(); ++ID) {
        if (ReadBlockParam(ID, GetParamInfo(ID)->type, &m_blockValues[ID]))
            m_shownValues[ID] = m_blockValues[ID];
    }
    SetRateValues();

    m_bHasCustomDialog = (GetBlockInfo().dwGuiFlags & ZTRGF_CUSTOM_DIALOG) != 0 ? 1 : 0;
    m_bHasAboutDialog = (GetBlockInfo().dwGuiFlags & ZTRGF_ABOUT_DIALOG) != 0 ? 1 : 0;
    m_pBlockView = pBlockView;
    return TRUE;
}

BOOL CBlockInstance::Destroy() {
    // Each removal makes this instance's input table forget the connection.
    for (std::size_t i = 0; i < m_inputConnections.size(); ++i) {
        if (CChannelConsumer* pConnection = m_inputConnections[i]) {
            m_inputConnections[i] = nullptr;
            pConnection->GetChannel()->RemoveConsumer(pConnection);
        }
    }
    m_inputConnections.clear();
    SyncPinTable();
    m_shownValues.clear();
    m_blockValues.clear();
    {
        CAutoSync lock(&m_samplerLock);
        m_sampled.clear();
        m_nActiveSampled.store(0, std::memory_order_release);
    }
    DeleteChannels();
    SyncPinTable();
    m_enabled.clear();
    if (m_pBlockEx != nullptr) {
        m_pBlockEx->Release();
        m_pBlockEx = nullptr;
    }
    if (m_pBlock != nullptr) {
        m_pBlock->Release();
        m_pBlock = nullptr;
    }
    m_pBlockInfo = nullptr;
    m_pInfo = std::make_unique<CBlockInfoCopy>();
    return TRUE;
}

BOOL CBlockInstance::IsActive() const {
    return (GetBlockInfo().dwExecutionFlags & (ZTREF_ACTIVE_EVENT | ZTREF_ACTIVE_POLLING)) != 0;
}

void CBlockInstance::RefreshBlockInfo() {
    ZTR_BLOCK_INFO* pBlockInfo = nullptr;
    if (m_pBlock == nullptr || FAILED(m_pBlock->GetBlockInfo(&pBlockInfo)) || pBlockInfo == nullptr)
        return;
    m_pBlockInfo = pBlockInfo;
    // The new counts as the host copy will take them.
    auto pNewInfo = std::make_unique<CBlockInfoCopy>(*pBlockInfo);
    const ZTR_BLOCK_INFO& newInfo = pNewInfo->Get();

    // A dropped input's connection stays with its channel: the editor removes the link, and the
    // removal finds the input no longer in the table.
    m_inputConnections.resize(newInfo.iNumInputs, nullptr);

    const int nOldOutputs = static_cast<int>(m_outputChannels.size());
    for (int i = newInfo.iNumOutputs; i < nOldOutputs; ++i)
        delete m_outputChannels[i];
    if (newInfo.iNumOutputs < nOldOutputs)
        m_outputChannels.resize(newInfo.iNumOutputs);
    else
        MakeChannels(newInfo.iNumOutputs);
    SyncPinTable();

    {
        CAutoSync lock(&m_samplerLock);
        m_sampled.resize(newInfo.iNumParams);
        int nActive = 0;
        for (const auto& pRecord : m_sampled)
            nActive += pRecord != nullptr && pRecord->GetCount() > 0 ? 1 : 0;
        m_nActiveSampled.store(nActive, std::memory_order_release);
    }

    CAutoSync lock(&m_valueLock);
    const int nOldIDs = static_cast<int>(m_enabled.size());
    const int nIDs = newInfo.iNumParams + kNumSystemParams;
    m_enabled.resize(nIDs);
    for (int ID = nOldIDs; ID < nIDs; ++ID) {
        const ZTR_PARAM_INFO* pParam =
            ID < newInfo.iNumParams
                ? pNewInfo->GetParam(ID)
                : GetSystemParamInfo(ID - newInfo.iNumParams, FALSE, IsActivated());
        m_enabled[ID] = (pParam->dwFlags & ZTRP_DISABLED_FLAG) == 0 ? 1 : 0;
    }
    m_shownValues.resize(nIDs);
    m_blockValues.resize(newInfo.iNumParams);

    m_pInfo = std::move(pNewInfo);
    for (int ID = 0; ID < GetNumParams(); ++ID)
        ReadBlockParam(ID, GetParamInfo(ID)->type, &m_blockValues[ID]);
    SetRateValues();
    m_bHasCustomDialog = (GetBlockInfo().dwGuiFlags & ZTRGF_CUSTOM_DIALOG) != 0 ? 1 : 0;
    m_bHasAboutDialog = (GetBlockInfo().dwGuiFlags & ZTRGF_ABOUT_DIALOG) != 0 ? 1 : 0;
}

void CBlockInstance::SetRateValues() {
    const int ID = GetNumParams() + kSystemParamRate;
    m_shownValues[ID].SetInt(IsActive() ? GetPriorityIndex() : GetMaxDataRate());
}

void CBlockInstance::MakeChannels(int nOutputs) {
    m_outputChannels.reserve(nOutputs);
    for (int i = static_cast<int>(m_outputChannels.size()); i < nOutputs; ++i)
        m_outputChannels.push_back(new CChannel(this, i));
}

void CBlockInstance::DeleteChannels() {
    for (CChannel* pChannel : m_outputChannels)
        delete pChannel;
    m_outputChannels.clear();
}

CDatatypeType* CBlockInstance::FindDatatype(REFCLSID clsid) const {
    CLibraryTree* pCatalog = m_pBlockType != nullptr ? m_pBlockType->GetLibraryTree() : nullptr;
    return pCatalog != nullptr ? pCatalog->FindDatatype(clsid) : nullptr;
}

void CBlockInstance::Report(const char* pszText, int nLevel, BOOL bForBlock) const {
    CLibraryTree* pCatalog = m_pBlockType != nullptr ? m_pBlockType->GetLibraryTree() : nullptr;
    ICatalogHost* pManager = pCatalog != nullptr ? pCatalog->GetManager() : nullptr;
    if (pManager != nullptr)
        pManager->Message(bForBlock ? GetCookie() : 0, pszText, nLevel);
}
