// The block instance's link channels and input connections, and the pin operations of the
// scheduler interface that work on them. The host does not trust a block's pin IDs: one outside
// the tables reaches nothing.
#include <algorithm>

#include "platform/guid.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/channel.h"
#include "zontara/core/channel_consumer.h"
#include "zontara/core/datatype_object.h"
#include "zontara/core/scheduler.h"

void CBlockInstance::SetInputConnection(int nInput, CChannelConsumer* pConnection) {
    if (nInput >= 0 && static_cast<std::size_t>(nInput) < m_inputConnections.size()) {
        m_inputConnections[nInput] = pConnection;
        // The pins follow at once; while the table is being resized, at its next sync.
        if (static_cast<std::size_t>(nInput) < m_pinSlots.size())
            m_pinSlots[nInput].pInput = pConnection;
    }
}

void CBlockInstance::SyncPinTable() {
    m_pinSlots.assign(std::max(m_inputConnections.size(), m_outputChannels.size()), ZtrPinSlot{});
    for (std::size_t i = 0; i < m_inputConnections.size(); ++i)
        m_pinSlots[i].pInput = m_inputConnections[i];
    for (std::size_t i = 0; i < m_outputChannels.size(); ++i)
        m_pinSlots[i].pOutput = m_outputChannels[i];
    m_pinTable.pSlots = m_pinSlots.data();
    m_pinTable.nInputs = static_cast<DWORD>(m_inputConnections.size());
    m_pinTable.nOutputs = static_cast<DWORD>(m_outputChannels.size());
    m_pinTable.pfnUnlockOutput = CChannel::UnlockOutputPin;
}

CChannelConsumer* CBlockInstance::ConnectOutput(int nOutput, CBlockInstance* pConsumer, int nKind,
                                                INT_PTR nIndex) {
    CChannel* pChannel = GetOutputChannel(nOutput);
    return pChannel != nullptr && pConsumer != nullptr
               ? pChannel->AddConsumer(pConsumer, nKind, nIndex)
               : nullptr;
}

void CBlockInstance::DisconnectOutput(CChannelConsumer* pConnection) {
    if (pConnection != nullptr)
        pConnection->GetChannel()->RemoveConsumer(pConnection);
}

void CBlockInstance::ClearNewData() {
    for (CChannel* pChannel : m_outputChannels)
        pChannel->ClearNewData();
}

bool CBlockInstance::BindPublications(const std::atomic<ULONGLONG>* pPassWord) {
    for (CChannel* pChannel : m_outputChannels)
        pChannel->BindPassWord(pPassWord);
    return true;
}

void CBlockInstance::DescribeHotPins(ZtrHotPin* pPins) const {
    for (CChannelConsumer* pConnection : m_inputConnections) {
        *pPins++ = pConnection != nullptr ? ZtrHotPin{pConnection->pInterface, pConnection->pLock,
                                                      static_cast<ZtrInputPin*>(pConnection)}
                                          : ZtrHotPin{};
    }
    for (CChannel* pChannel : m_outputChannels) {
        *pPins++ =
            ZtrHotPin{pChannel->pInterface, pChannel->pLock, static_cast<ZtrOutputPin*>(pChannel)};
    }
}

void CBlockInstance::ShowHotPins(const ZtrHotPins* pHot) {
    if (std::atomic<const ZtrHotPins*>* pSlot = m_pHotPinsSlot.load(std::memory_order_acquire))
        pSlot->store(pHot, std::memory_order_release);
}

void CBlockInstance::SetHotPinsSlot(std::atomic<const ZtrHotPins*>* pSlot) {
    ShowHotPins(nullptr);
    m_pHotPinsSlot.store(pSlot, std::memory_order_release);
}

void CBlockInstance::ResetOutputStamps() {
    for (CChannel* pChannel : m_outputChannels)
        pChannel->ResetCounter();
}

void CBlockInstance::SetOutputTimeStamps(DWORD dwTimeStamp) {
    for (CChannel* pChannel : m_outputChannels)
        pChannel->SetOutputTimeStamp(dwTimeStamp);
}

void CBlockInstance::DescribeForPass(SchedulerPassState& state) const {
    state.dwExecutionFlags = GetExecutionFlags();
    state.pActivated = &m_bActivated;
    state.pMinInterval = &m_nMaxDataRate;
    const CChannelConsumer* pMain = GetInputConnection(0);
    state.pMainInputPin = pMain != nullptr ? pMain->GetChannel() : nullptr;
    state.pMainInputServedPass = pMain != nullptr ? &pMain->ServedPassWord() : nullptr;
    state.pMainInputTimeStamp = pMain != nullptr ? &pMain->GetChannel()->TimeStampWord() : nullptr;
    state.pSampledParams = &m_nActiveSampled;
    state.pProfileStats = GetProfileStats();
    state.pBlock = m_pBlock;
}

void CBlockInstance::DescribeRequiredInputs(std::vector<SchedulerRequiredInput>& inputs) const {
    for (int i = 1; i < static_cast<int>(m_inputConnections.size()); ++i) {
        const CChannelConsumer* pConnection = m_inputConnections[i];
        const ZTR_INPUT_INFO* pInput = GetInputInfo(i);
        if (pConnection == nullptr || pInput == nullptr ||
            (pInput->dwFlags & (ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION)) == 0 ||
            pConnection->GetProducer()->GetScheduler() == m_pScheduler)
            continue;
        inputs.push_back({pConnection->GetChannel(), &pConnection->ServedPassWord()});
    }
}

void CBlockInstance::OnRequiredInputServed() {
    if (CScheduler* pScheduler = m_pScheduler)
        pScheduler->NoteRequiredInputServed();
}

HRESULT CBlockInstance::SetInputCallback(int ID, ZTR_InputCallback pNotifyFn,
                                         DWORD_PTR dwUserData) {
    CChannelConsumer* pConnection = GetInputConnection(ID);
    if (pConnection == nullptr)
        return E_FAIL;
    pConnection->SetInputCallback(pNotifyFn, dwUserData);
    return S_OK;
}

HRESULT CBlockInstance::GetInputInitData(int ID, void** ppInitData) {
    const CChannelConsumer* pConnection = GetInputConnection(ID);
    const CDatatypeObject* pObject =
        pConnection != nullptr ? pConnection->GetDatatypeObject() : nullptr;
    if (pObject == nullptr || pObject->GetDatatype() == nullptr)
        return E_FAIL;
    return pObject->GetDatatype()->GetInitData(ppInitData);
}

HRESULT CBlockInstance::GetInputInitDataSize(int ID, DWORD* pdwSize) {
    const CChannelConsumer* pConnection = GetInputConnection(ID);
    const CDatatypeObject* pObject =
        pConnection != nullptr ? pConnection->GetDatatypeObject() : nullptr;
    if (pObject == nullptr || pObject->GetDatatype() == nullptr)
        return E_FAIL;
    return pObject->GetDatatype()->GetInitDataSize(pdwSize);
}

HRESULT CBlockInstance::GetInputCLSID(int ID, CLSID* pclsid) {
    const ZTR_INPUT_INFO* pInput = GetInputInfo(ID);
    if (pInput == nullptr || pclsid == nullptr)
        return E_FAIL;
    if (!IsEqualGUID(pInput->clsidDataType, CLSID_NULL)) {
        *pclsid = pInput->clsidDataType;
        return S_OK;
    }
    const CChannelConsumer* pConnection = GetInputConnection(ID);
    if (pConnection == nullptr)
        return E_FAIL;
    *pclsid = pConnection->GetChannel()->GetDatatypeCLSID();
    return S_OK;
}

HRESULT CBlockInstance::SetOutputCLSID(int ID, REFCLSID clsid) {
    CChannel* pChannel = GetOutputChannel(ID);
    if (pChannel == nullptr)
        return E_FAIL;
    pChannel->SetOutputCLSID(clsid);
    return S_OK;
}

HRESULT CBlockInstance::SetOutputIID(int ID, REFIID iid) {
    CChannel* pChannel = GetOutputChannel(ID);
    if (pChannel == nullptr)
        return E_FAIL;
    pChannel->SetOutputIID(iid);
    return S_OK;
}

HRESULT CBlockInstance::SetOutputInitData(int ID, void* pInitData) {
    CChannel* pChannel = GetOutputChannel(ID);
    return pChannel != nullptr && pChannel->Init(pInitData) ? S_OK : E_FAIL;
}

void* CBlockInstance::LockInput(int ID) {
    CChannelConsumer* pConnection = GetInputConnection(ID);
    if (pConnection == nullptr)
        return nullptr;
    pConnection->Lock();
    return pConnection->GetInputInterface();
}

void CBlockInstance::UnlockInput(int ID) {
    if (CChannelConsumer* pConnection = GetInputConnection(ID))
        pConnection->Unlock();
}

void* CBlockInstance::LockOutput(int ID) {
    CChannel* pChannel = GetOutputChannel(ID);
    return pChannel != nullptr ? pChannel->LockOutput() : nullptr;
}

HRESULT CBlockInstance::UnlockOutput(int ID, DWORD dwCurrentTime) {
    CChannel* pChannel = GetOutputChannel(ID);
    return pChannel != nullptr ? pChannel->UnlockOutput(dwCurrentTime) : E_FAIL;
}

void CBlockInstance::SetOutputTimeStamp(int ID, DWORD dwTimeStamp) {
    if (CChannel* pChannel = GetOutputChannel(ID))
        pChannel->SetOutputTimeStamp(dwTimeStamp);
}

void CBlockInstance::SetOutputCounter(int ID, DWORD dwCounter) {
    if (CChannel* pChannel = GetOutputChannel(ID))
        pChannel->SetOutputCounter(dwCounter);
}

DWORD CBlockInstance::GetInputTimeStamp(int ID) const {
    const CChannelConsumer* pConnection = GetInputConnection(ID);
    return pConnection != nullptr ? pConnection->GetChannel()->GetTimeStamp() : 0;
}

DWORD CBlockInstance::GetInputCounter(int ID) const {
    const CChannelConsumer* pConnection = GetInputConnection(ID);
    return pConnection != nullptr ? pConnection->GetChannel()->GetCounter() : 0;
}
