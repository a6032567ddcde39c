#include "zontara/core/channel.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/dispatch.h"
#include "zontara/contract_ids.h"
#include "zontara/core/channel_block.h"
#include "zontara/core/channel_watch.h"
#include "zontara/core/datatype_object.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/param_value.h"
#include "zontara/core/system_params.h"

namespace {

bool IsNullClass(REFCLSID clsid) {
    return IsEqualCLSID(clsid, CLSID_NULL);
}

// The pass number of a channel whose producer runs on no scheduler: it never ends a pass, so what
// it publishes stays new until it is cleared.
const std::atomic<ULONGLONG> kNoSchedulerPass{0};

}  // namespace

CChannel::CChannel(IChannelBlock* pProducer, int nOutput)
    : m_pProducer(pProducer), m_nOutput(nOutput) {
    pPassWord.store(&kNoSchedulerPass, std::memory_order_relaxed);
}

CChannel::~CChannel() {
    for (CChannelConsumer* pConsumer : m_consumers) {
        if (!pConsumer->IsParamLink() &&
            pConsumer->GetConsumer()->GetInputConnection(pConsumer->GetIndex()) == pConsumer)
            pConsumer->GetConsumer()->SetInputConnection(pConsumer->GetIndex(), nullptr);
        delete pConsumer;
    }
    m_consumers.clear();
    SetRemoteInterfaces(nullptr, nullptr);
}

CChannelConsumer* CChannel::AddConsumer(IChannelBlock* pConsumer, int nKind, INT_PTR nIndex) {
    CChannelConsumer* pRecord = nullptr;
    if (nKind == CHANNEL_INPUT_LINK) {
        // A link into an input the block does not have would reach past its tables at the lock.
        if (nIndex < 0 || nIndex >= pConsumer->GetNumInputs())
            return nullptr;
        const int nInput = static_cast<int>(nIndex);
        if (pConsumer->GetInputConnection(nInput) != nullptr)
            return nullptr;
        pRecord = new CInputConnection(this, m_pProducer, pConsumer, m_nOutput, nInput);
        for (int nOutput = 0; nOutput < pConsumer->GetNumOutputs(); ++nOutput) {
            if (pConsumer->GetOutputInfo(nOutput)->iInPlaceNdx == nInput)
                pRecord->SetInPlace(TRUE);
        }
        pConsumer->SetInputConnection(nInput, pRecord);
    } else if (nKind == CHANNEL_PARAM_LINK) {
        // Declared and system parameters.
        if (nIndex < 0 || nIndex >= pConsumer->GetNumParams() + kNumSystemParams)
            return nullptr;
        pRecord =
            new CParamConnection(this, m_pProducer, pConsumer, m_nOutput, static_cast<int>(nIndex));
    } else {
        pRecord = reinterpret_cast<CChannelConsumer*>(nIndex);
        if (!pRecord->IsParamLink()) {
            IChannelBlock* pTarget = pRecord->GetConsumer();
            CChannelConsumer* pHeld = pTarget->GetInputConnection(pRecord->GetIndex());
            if (pHeld != nullptr && pHeld != pRecord)
                return nullptr;
            pTarget->SetInputConnection(pRecord->GetIndex(), pRecord);
        }
    }
    if (pRecord->IsParamLink())
        ++m_nParamLinks;
    if (pRecord->GetInputCallback() != nullptr)
        NoteInputCallback();
    m_consumers.push_back(pRecord);
    UpdateRefreshPlan();
    return pRecord;
}

void CChannel::RemoveConsumer(CChannelConsumer* pConsumer) {
    const auto found = std::find(m_consumers.begin(), m_consumers.end(), pConsumer);
    if (found == m_consumers.end())
        return;
    m_consumers.erase(found);
    if (pConsumer->IsParamLink())
        --m_nParamLinks;
    if (!pConsumer->IsParamLink() &&
        pConsumer->GetConsumer()->GetInputConnection(pConsumer->GetIndex()) == pConsumer)
        pConsumer->GetConsumer()->SetInputConnection(pConsumer->GetIndex(), nullptr);
    delete pConsumer;
    UpdateRefreshPlan();
}

const CChannel* CChannel::ClassFeed(CLSID& clsid) const {
    const ZTR_OUTPUT_INFO* pOutput = m_pProducer->GetOutputInfo(m_nOutput);
    if (pOutput->iAnyNdx == -1) {
        clsid = pOutput->iInPlaceNdx != -1
                    ? m_pProducer->GetInputInfo(pOutput->iInPlaceNdx)->clsidDataType
                    : pOutput->clsidDataType;
        return nullptr;
    }
    const CChannelConsumer* pFeed = m_pProducer->GetInputConnection(pOutput->iAnyNdx);
    clsid = CLSID_NULL;
    return pFeed != nullptr ? pFeed->GetChannel() : nullptr;
}

CLSID CChannel::GetDatatypeCLSID() const {
    // A chain of any length is followed to its end. One that closes on itself has no class: a
    // second walker going two hops for the first one's one meets it only on such a loop.
    const CChannel* pSlow = this;
    const CChannel* pFast = this;
    CLSID clsid = CLSID_NULL;
    for (;;) {
        for (int nHop = 0; nHop < 2; ++nHop) {
            pFast = pFast->ClassFeed(clsid);
            if (pFast == nullptr)
                return clsid;
        }
        CLSID passed;
        pSlow = pSlow->ClassFeed(passed);
        if (pSlow == pFast)
            return CLSID_NULL;
    }
}

void CChannel::SetOutputCLSID(REFCLSID clsid) {
    m_pProducer->GetOutputInfo(m_nOutput)->clsidDataType = clsid;
    m_bClassSet = 1;
}

void CChannel::SetOutputIID(REFIID iid) {
    m_pProducer->GetOutputInfo(m_nOutput)->iidDataType = iid;
    m_bInterfaceSet = 1;
}

void CChannel::Report(int nLevel, const char* pchText) const {
    m_pProducer->Message(pchText, nLevel);
}

void CChannel::ReportNotImplemented(REFIID iid) const {
    const std::string strText = "Datatype \"" + m_pType->GetName() + "\": interface IID\\" +
                                ztr::GuidToString(iid) + " not implemented.\n";
    Report(MESSAGE_LEVEL_ERROR, strText.c_str());
}

void CChannel::ReportCannotInstantiate() const {
    const std::string strText = "Can't instantiate the datatype \"" + m_pType->GetName() + "\".\n";
    Report(MESSAGE_LEVEL_ERROR, strText.c_str());
}

CChannelConsumer* CChannel::InPlaceConnection() const {
    const int nInPlace = m_pProducer->GetOutputInfo(m_nOutput)->iInPlaceNdx;
    return nInPlace == -1 ? nullptr : m_pProducer->GetInputConnection(nInPlace);
}

BOOL CChannel::MakeOwnCopy(CChannelConsumer* pConsumer) {
    pConsumer->m_pObject = m_pType->CreateDatatypeObject();
    if (pConsumer->m_pObject == nullptr) {
        ReportCannotInstantiate();
        return FALSE;
    }
    return TRUE;
}

BOOL CChannel::Create() {
    if (m_bCreated)
        return TRUE;
    // A failed attempt leaves nothing behind, so that a later one starts afresh.
    if (!MakeObjects()) {
        ReleaseObjects();
        return FALSE;
    }
    m_bCreated = 1;
    UpdateRefreshPlan();
    return TRUE;
}

BOOL CChannel::MakeObjects() {
    const CLSID clsid = GetDatatypeCLSID();
    CDatatypeType* pType = m_pProducer->FindDatatype(clsid);
    return CheckTypelessLinks(clsid, pType) && MakeOutputObject(clsid, pType) &&
           FindOutputInterface() && SeparateInPlaceSharers() && CopyForOtherSchedulers() &&
           CopyInPlaceForOtherSchedulers() && BindConsumers();
}

bool CChannel::IsOnOtherScheduler(const CChannelConsumer* pConsumer) const {
    return pConsumer->GetConsumer()->GetScheduler() != m_pProducer->GetScheduler();
}

bool CChannel::IsAwaitedElsewhere(const CChannelConsumer* pConsumer) const {
    if (pConsumer->IsParamLink() || pConsumer->GetIndex() == 0 || !IsOnOtherScheduler(pConsumer))
        return false;
    const ZTR_INPUT_INFO* pInput = pConsumer->GetConsumer()->GetInputInfo(pConsumer->GetIndex());
    return pInput != nullptr &&
           (pInput->dwFlags & (ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION)) != 0;
}

void CChannel::NotifyFirstData() {
    m_bFirstDataAwaited = 0;
    for (CChannelConsumer* pConsumer : m_consumers) {
        if (IsAwaitedElsewhere(pConsumer))
            pConsumer->GetConsumer()->OnRequiredInputServed();
    }
}

BOOL CChannel::CheckTypelessLinks(REFCLSID clsid, CDatatypeType* pType) const {
    // A typeless output learns its class only now; its links were checked against nothing.
    if (m_pProducer->GetOutputInfo(m_nOutput)->iAnyNdx == -1)
        return TRUE;
    for (CChannelConsumer* pConsumer : m_consumers) {
        IChannelBlock* pTarget = pConsumer->GetConsumer();
        bool bFits = false;
        if (pConsumer->IsParamLink()) {
            const ZTR_PARAM_INFO* pParam = pTarget->GetParamInfo(pConsumer->GetIndex());
            bFits = pParam != nullptr && pType != nullptr &&
                    pType->CanConvertTo(ParamTypeToCast(pParam->type));
        } else {
            const CLSID& inputClass = pTarget->GetInputInfo(pConsumer->GetIndex())->clsidDataType;
            bFits = IsNullClass(inputClass) || IsEqualCLSID(inputClass, clsid);
        }
        if (!bFits) {
            Report(MESSAGE_LEVEL_ERROR, "Datatypes cannot be linked\n");
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CChannel::MakeOutputObject(REFCLSID clsid, CDatatypeType* pType) {
    if (m_pProducer->GetOutputInfo(m_nOutput)->iInPlaceNdx == -1) {
        if (pType == nullptr) {
            const std::string strText =
                "Datatype CLSID\\" + ztr::GuidToString(clsid) + " not correctly installed.\n";
            Report(MESSAGE_LEVEL_ERROR, strText.c_str());
            return FALSE;
        }
        m_pType = pType;
        m_pObject = pType->CreateDatatypeObject();
        if (m_pObject == nullptr) {
            ReportCannotInstantiate();
            return FALSE;
        }
        return TRUE;
    }
    // The output publishes the object its in-place input reads. That input's channel may not
    // have made it yet (its block is initialised later); making it now is what it would do.
    CChannelConsumer* pInPlace = InPlaceConnection();
    if (pInPlace == nullptr) {
        Report(MESSAGE_LEVEL_ERROR, "Datatypes cannot be linked\n");
        return FALSE;
    }
    if (pInPlace->m_pObject == nullptr && !pInPlace->GetChannel()->Create())
        return FALSE;
    m_pObject = pInPlace->m_pObject;
    m_pType = m_pObject->GetType();
    return TRUE;
}

BOOL CChannel::FindOutputInterface() {
    const IID iid = m_pProducer->GetOutputInfo(m_nOutput)->iidDataType;
    pInterface = m_pObject->GetInterface(iid);
    if (pInterface == nullptr) {
        ReportNotImplemented(iid);
        return FALSE;
    }
    return TRUE;
}

BOOL CChannel::SeparateInPlaceSharers() {
    // An in-place input never shares the output's object with another input: it would change
    // what they read. Whichever of the two comes later in the list gets its own copy.
    if (m_consumers.size() <= 1)
        return TRUE;
    int nShared = 0;
    int nInPlace = 0;
    for (CChannelConsumer* pConsumer : m_consumers) {
        if (pConsumer->IsParamLink())
            continue;
        ++nShared;
        if (pConsumer->IsInPlace())
            ++nInPlace;
        if (nInPlace > 0 && nShared > 1) {
            if (!MakeOwnCopy(pConsumer))
                return FALSE;
            pConsumer->m_bOwnCopy = 1;
            --nShared;
            if (pConsumer->IsInPlace())
                --nInPlace;
        }
    }
    return TRUE;
}

BOOL CChannel::CopyForOtherSchedulers() {
    // The output's object is an input's, which the producer's scheduler may change while another
    // scheduler reads it: those consumers read a copy.
    if (m_pProducer->GetOutputInfo(m_nOutput)->iInPlaceNdx == -1)
        return TRUE;
    for (CChannelConsumer* pConsumer : m_consumers) {
        if (pConsumer->IsParamLink() || pConsumer->m_bOwnCopy || !IsOnOtherScheduler(pConsumer))
            continue;
        if (!MakeOwnCopy(pConsumer))
            return FALSE;
        pConsumer->m_bOwnCopy = 1;
    }
    return TRUE;
}

BOOL CChannel::CopyInPlaceForOtherSchedulers() {
    for (CChannelConsumer* pConsumer : m_consumers) {
        if (pConsumer->IsParamLink() || !pConsumer->IsInPlace() || !IsOnOtherScheduler(pConsumer))
            continue;
        pConsumer->m_bOwnCopyOther = 1;
        if (pConsumer->m_bOwnCopy)
            pConsumer->m_bOwnCopy = 0;
        else if (!MakeOwnCopy(pConsumer))
            return FALSE;
    }
    return TRUE;
}

BOOL CChannel::BindConsumers() {
    for (CChannelConsumer* pConsumer : m_consumers) {
        if (!pConsumer->IsParamLink() && IsOnOtherScheduler(pConsumer) && !m_pOwnLock)
            m_pOwnLock = std::make_unique<CCritSecSynchronizer>();
    }
    pLock = m_pOwnLock.get();
    // An in-place output publishes its input's object, which the channel feeding that input may
    // refresh from another scheduler under its own lock. This channel's refreshes and the inputs
    // that share the object on this scheduler take that lock too, as the block does.
    if (CChannelConsumer* pInPlace = InPlaceConnection())
        m_pSourceLock = pInPlace->pLock;
    m_bFirstDataAwaited = 0;
    for (CChannelConsumer* pConsumer : m_consumers) {
        if (pConsumer->IsParamLink())
            continue;
        if (IsAwaitedElsewhere(pConsumer))
            m_bFirstDataAwaited = 1;
        if (IsOnOtherScheduler(pConsumer))
            pConsumer->pLock = pLock;
        else
            pConsumer->pLock = pConsumer->HasAnyCopy() ? nullptr : m_pSourceLock;
        if (!pConsumer->HasAnyCopy())
            pConsumer->m_pObject = m_pObject;
        const IID& inputIID =
            pConsumer->GetConsumer()->GetInputInfo(pConsumer->GetIndex())->iidDataType;
        pConsumer->pInterface = pConsumer->m_pObject->GetInterface(inputIID);
        if (pConsumer->pInterface == nullptr) {
            ReportNotImplemented(inputIID);
            return FALSE;
        }
    }
    return TRUE;
}

namespace {

BOOL InitObject(CDatatypeObject* pObject, void* pInitData) {
    if (pObject->IsInitialized())
        return TRUE;
    pObject->SetInitialized(TRUE);
    return SUCCEEDED(pObject->GetDatatype()->Init(pInitData)) ? TRUE : FALSE;
}

}  // namespace

BOOL CChannel::Init(void* pInitData) {
    if (!Create())
        return FALSE;
    BOOL bResult = InitObject(m_pObject, pInitData);
    for (CChannelConsumer* pConsumer : m_consumers) {
        if (!pConsumer->IsParamLink() && pConsumer->HasAnyCopy() &&
            !InitObject(pConsumer->m_pObject, pInitData))
            bResult = FALSE;
    }
    return bResult;
}

void CChannel::ReleaseObjects() {
    for (CChannelConsumer* pConsumer : m_consumers) {
        if (pConsumer->HasAnyCopy() && pConsumer->m_pObject != nullptr)
            pConsumer->m_pObject->GetType()->ReleaseDatatypeObject(pConsumer->m_pObject);
        pConsumer->m_bOwnCopy = 0;
        pConsumer->m_bOwnCopyOther = 0;
        pConsumer->m_pObject = nullptr;
        pConsumer->pInterface = nullptr;
        pConsumer->pLock = nullptr;
        pConsumer->m_llServedPass.store(ZTR_NEVER_PUBLISHED, std::memory_order_release);
    }
    llPublishedPass.store(ZTR_NEVER_PUBLISHED, std::memory_order_release);
    m_bFirstDataAwaited = 0;
    // An in-place output's object belongs to its input's connection, whose channel releases it.
    if (m_pObject != nullptr && m_pProducer->GetOutputInfo(m_nOutput)->iInPlaceNdx == -1)
        m_pObject->GetType()->ReleaseDatatypeObject(m_pObject);
    m_pObject = nullptr;
    m_pType = nullptr;
    pInterface = nullptr;
    m_pSourceLock = nullptr;
    pLock = nullptr;
    m_pOwnLock.reset();
    UpdateRefreshPlan();
}

BOOL CChannel::Release() {
    ReleaseObjects();
    ZTR_OUTPUT_INFO* pOutput = m_pProducer->GetOutputInfo(m_nOutput);
    if (m_bClassSet) {
        pOutput->clsidDataType = CLSID_NULL;
        m_bClassSet = 0;
    }
    if (m_bInterfaceSet) {
        pOutput->iidDataType = IID_NULL;
        m_bInterfaceSet = 0;
    }
    m_bCreated = 0;
    return TRUE;
}

HRESULT CChannel::UnlockOutput(DWORD dwCurrentTime) {
    // Without a lock to give back, the common refresh makes no call at all.
    if (PublishesAtOnce()) {
        PublishAtOnce(dwCurrentTime);
        return S_OK;
    }
    StampPublication(dwCurrentTime);
    return RefreshAndUnlock();
}

HRESULT CChannel::RefreshAndUnlock() {
    const BOOL bRefreshed = Refresh();
    Unlock();
    return bRefreshed ? S_OK : E_FAIL;
}

HRESULT CChannel::UnlockOutputPin(ZtrOutputPin* pPin, DWORD dwCurrentTime) {
    // The table holds no NULL pins: the cast needs no check.
    return static_cast<CChannel&>(*pPin).UnlockOutput(dwCurrentTime);
}

void CChannel::SetOutputTimeStamp(DWORD dwNewTimeStamp) {
    dwTimeStamp.store(dwNewTimeStamp, std::memory_order_release);
    bTimeStampSet = 1;
}

void CChannel::SetOutputCounter(DWORD dwNewCounter) {
    dwCounter.store(dwNewCounter, std::memory_order_release);
    bCounterSet = 1;
}

void CChannel::BindPassWord(const std::atomic<ULONGLONG>* pNewWord) {
    if (pNewWord == nullptr)
        pNewWord = &kNoSchedulerPass;
    const std::atomic<ULONGLONG>* pOldWord = pPassWord.load(std::memory_order_acquire);
    if (pOldWord == pNewWord)
        return;
    const ULONGLONG llOld = pOldWord->load(std::memory_order_acquire);
    const ULONGLONG llNew = pNewWord->load(std::memory_order_acquire);
    // A pass number means nothing to another scheduler: what is new now is new in its pass.
    const auto carry = [llOld, llNew](std::atomic<ULONGLONG>& word) {
        word.store(word.load(std::memory_order_acquire) == llOld ? llNew : ZTR_NEVER_PUBLISHED,
                   std::memory_order_release);
    };
    carry(llPublishedPass);
    for (CChannelConsumer* pConsumer : m_consumers)
        carry(pConsumer->m_llServedPass);
    pPassWord.store(pNewWord, std::memory_order_release);
}

bool CChannel::HasNewDataFor(const CChannelConsumer* pConsumer) const {
    const ULONGLONG llPass = CurrentPass();
    return llPublishedPass.load(std::memory_order_acquire) == llPass ||
           pConsumer->m_llServedPass.load(std::memory_order_acquire) == llPass;
}

void CChannel::RaiseNewDataOf(CChannelConsumer* pConsumer) const {
    pConsumer->m_llServedPass.store(CurrentPass(), std::memory_order_release);
}

void CChannel::ClearNewDataOf(CChannelConsumer* pConsumer) {
    const ULONGLONG llPass = CurrentPass();
    // A publication to all at once becomes one to each of the others.
    if (llPublishedPass.load(std::memory_order_acquire) == llPass) {
        for (CChannelConsumer* pOther : m_consumers) {
            if (pOther != pConsumer)
                pOther->m_llServedPass.store(llPass, std::memory_order_release);
        }
        llPublishedPass.store(ZTR_NEVER_PUBLISHED, std::memory_order_release);
    }
    pConsumer->m_llServedPass.store(ZTR_NEVER_PUBLISHED, std::memory_order_release);
}

void CChannel::ClearNewData() {
    llPublishedPass.store(ZTR_NEVER_PUBLISHED, std::memory_order_release);
    for (CChannelConsumer* pConsumer : m_consumers)
        pConsumer->m_llServedPass.store(ZTR_NEVER_PUBLISHED, std::memory_order_release);
}

BOOL CChannelConsumer::HasNewData() const {
    return m_pChannel->HasNewDataFor(this) ? TRUE : FALSE;
}

void CChannelConsumer::SetNewData(BOOL bNewData) {
    if (bNewData)
        m_pChannel->RaiseNewDataOf(this);
    else
        m_pChannel->ClearNewDataOf(this);
}

void CChannel::RefreshParam(CChannelConsumer* pConsumer, BOOL& bResult) {
    IChannelBlock* pTarget = pConsumer->GetConsumer();
    const int nParamID = pConsumer->GetIndex();
    const ZTR_PARAM_INFO* pParam = pTarget->GetParamInfo(nParamID);
    if (pParam == nullptr)
        return;
    CParamValue value;  // a command gets no value
    if (pParam->type != ZTRP_COMMAND_PARAM) {
        ZTR_PARAM_VALUE converted{};
        converted.castType = ZTRP_NO_CAST;
        if (FAILED(
                m_pObject->GetDatatype()->ConvertTo(ParamTypeToCast(pParam->type), &converted))) {
            bResult = FALSE;
            return;
        }
        value.AssignFrom(converted);
    }
    if (nParamID < pTarget->GetNumParams())
        pTarget->PushParamSample(nParamID, value);
    if (pTarget->GetScheduler() == m_pProducer->GetScheduler()) {
        pTarget->SetParam(nParamID, value);
        pTarget->PostParamChanged(nParamID);
    } else {
        pTarget->QueueParamChange(nParamID, value);
    }
}

void CChannel::RefreshCopy(CChannelConsumer* pConsumer) {
    CSynchronizer* pConsumerLock = pConsumer->pLock;
    if (pConsumerLock != nullptr)
        pConsumerLock->Lock();
    pConsumer->bBusy.store(true, std::memory_order_release);
    if (FAILED(pConsumer->m_pObject->GetDatatype()->CopyFrom(m_pObject->GetDatatype()))) {
        char szText[512];
        std::snprintf(szText, sizeof szText,
                      "CChannel::Refresh(): CopyFrom() failed for channel #%i, block %s, "
                      "datatype %s.\n",
                      m_nOutput, m_pProducer->GetName().c_str(), m_pType->GetName().c_str());
        Report(MESSAGE_LEVEL_WARNING, szText);
    }
    pConsumer->bBusy.store(false, std::memory_order_release);
    if (pConsumerLock != nullptr)
        pConsumerLock->Unlock();
}

void CChannel::UpdateRefreshPlan() {
    bool bOnlyShared = m_pSourceLock == nullptr && m_nParamLinks == 0;
    for (const CChannelConsumer* pConsumer : m_consumers)
        bOnlyShared = bOnlyShared && !pConsumer->HasAnyCopy();
    bOnlySharedInputs = bOnlyShared ? 1 : 0;
}

void CChannelConsumer::SetInputCallback(ZTR_InputCallback pfnCallback, DWORD_PTR dwUserData) {
    m_dwCallbackData.store(dwUserData, std::memory_order_relaxed);
    // Noted before it is stored: a refresh that sees the call-back takes the full round.
    if (pfnCallback != nullptr)
        m_pChannel->NoteInputCallback();
    m_pfnCallback.store(pfnCallback, std::memory_order_release);
}

BOOL CChannel::RefreshEach() {
    if (m_pSourceLock != nullptr)
        m_pSourceLock->Lock();
    BOOL bResult = TRUE;
    for (CChannelConsumer* pConsumer : m_consumers) {
        // Most outputs feed inputs only: their links need not be asked their kind.
        if (m_nParamLinks != 0 && pConsumer->IsParamLink()) {
            if (pConsumer->GetConsumer()->GetScheduler() == nullptr)
                continue;
            RefreshParam(pConsumer, bResult);
            if (!bResult)
                break;
            continue;
        }
        // Every copy is refreshed, also an in-place input's on another scheduler: without it that
        // input would never see a publication. An input that shares the output's object (the
        // common case, served on every publication) sees it at once.
        if (pConsumer->HasAnyCopy())
            RefreshCopy(pConsumer);
        RaiseNewDataOf(pConsumer);
        const ZTR_InputCallback pfnCallback = pConsumer->GetInputCallback();
        if (pfnCallback != nullptr && m_pProducer->GetScheduler() != nullptr)
            pfnCallback(pConsumer->GetIndex(), pConsumer->GetInputCallbackData());
    }
    if (bResult && bWatched.load(std::memory_order_acquire))
        NotifyWatch();
    if (m_pSourceLock != nullptr)
        m_pSourceLock->Unlock();
    return bResult;
}

void CChannel::SetRemoteInterfaces(IDispatch* pOutput, IRemoteOutputEvents* pSink) {
    IDispatch* pOldOutput = nullptr;
    IRemoteOutputEvents* pOldSink = nullptr;
    {
        std::lock_guard lock(m_watchLock);
        pOldOutput = m_pWatchOutput;
        pOldSink = m_pWatchSink;
        m_pWatchOutput = nullptr;
        m_pWatchSink = nullptr;
        if (pOutput != nullptr && pSink != nullptr) {
            pOutput->AddRef();
            pSink->AddRef();
            m_pWatchOutput = pOutput;
            m_pWatchSink = pSink;
        }
        bWatched.store(m_pWatchSink != nullptr, std::memory_order_release);
    }
    if (pOldOutput != nullptr)
        pOldOutput->Release();
    if (pOldSink != nullptr)
        pOldSink->Release();
}

void CChannel::NotifyWatch() {
    if (!bWatched.load(std::memory_order_acquire))
        return;
    IDispatch* pOutput = nullptr;
    IRemoteOutputEvents* pSink = nullptr;
    {
        // Held only to take the pair: the sink may unwatch from inside its call.
        std::lock_guard lock(m_watchLock);
        if (m_pWatchSink == nullptr)
            return;
        pOutput = m_pWatchOutput;
        pSink = m_pWatchSink;
        pOutput->AddRef();
        pSink->AddRef();
    }
    auto* pData = static_cast<IDispatch*>(m_pObject->GetInterface(IID_IDispatch));
    if (pData != nullptr)
        pSink->OnOutput(pOutput, pData);
    pSink->Release();
    pOutput->Release();
}

BOOL SeparateInPlaceInputs(IChannelBlock* pInstance) {
    const int nInputs = pInstance->GetNumInputs();
    for (int i = 0; i < nInputs; ++i) {
        CChannelConsumer* pInPlace = pInstance->GetInputConnection(i);
        if (pInPlace == nullptr || !pInPlace->IsInPlace() || pInPlace->m_pObject == nullptr)
            continue;
        for (int j = 0; j < nInputs; ++j) {
            CChannelConsumer* pOther = pInstance->GetInputConnection(j);
            if (j == i || pOther == nullptr || pOther->HasAnyCopy() ||
                pOther->m_pObject != pInPlace->m_pObject)
                continue;
            const ZTR_INPUT_INFO* pInput = pInstance->GetInputInfo(j);
            CLSID clsid = pInput->clsidDataType;
            if (IsNullClass(clsid))
                clsid = pOther->GetChannel()->GetDatatypeCLSID();
            CDatatypeType* pType = pInstance->FindDatatype(clsid);
            if (pType == nullptr) {
                const std::string strText =
                    "Datatype CLSID\\" + ztr::GuidToString(clsid) + " not correctly installed.\n";
                pInstance->Message(strText.c_str(), MESSAGE_LEVEL_ERROR);
                return FALSE;
            }
            CDatatypeObject* pCopy = pType->CreateDatatypeObject();
            if (pCopy == nullptr) {
                const std::string strText =
                    "Can't instantiate the datatype \"" + pType->GetName() + "\".\n";
                pInstance->Message(strText.c_str(), MESSAGE_LEVEL_ERROR);
                return FALSE;
            }
            void* pInterface = pCopy->GetInterface(pInput->iidDataType);
            if (pInterface == nullptr) {
                const std::string strText =
                    "Datatype \"" + pType->GetName() + "\": interface IID\\" +
                    ztr::GuidToString(pInput->iidDataType) + " not implemented.\n";
                pInstance->Message(strText.c_str(), MESSAGE_LEVEL_ERROR);
                pType->ReleaseDatatypeObject(pCopy);
                return FALSE;
            }
            void* pInitData = nullptr;
            pOther->m_pObject->GetDatatype()->GetInitData(&pInitData);
            pCopy->SetInitialized(TRUE);
            pCopy->GetDatatype()->Init(pInitData);
            // A copy of its own, so that its channel refreshes it at every publication and
            // releases it with the patch.
            pOther->m_pObject = pCopy;
            pOther->pInterface = pInterface;
            pOther->m_bOwnCopy = 1;
            pOther->GetChannel()->UpdateRefreshPlan();
        }
    }
    return TRUE;
}
