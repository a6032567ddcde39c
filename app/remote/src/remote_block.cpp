// The blocks of a patch opened by a client, with their parameters and outputs. Every use finds the
// block instance again on the GUI thread; parameters set while the patch is locked go through the
// scheduler's parameter queue, as every run-time change does, and the client is answered once the
// block has taken or refused the change.
#include <chrono>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>

#include "platform/bstr.h"
#include "remote_gui.h"
#include "remote_objects.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/channel.h"
#include "zontara/core/param_texts.h"
#include "zontara/core/patch_data.h"
#include "zontara/core/scheduler.h"
#include "zontara/core/scheduler_records.h"

ZTR_SOURCE_VERSION()

namespace ztr::remote {

namespace {

using BC = ztr::DispTable<CRemoteBlockCollection>;
using B = ztr::DispTable<CRemoteBlock>;
using PR = ztr::DispTable<CRemoteParam>;
using O = ztr::DispTable<CRemoteOutput>;

// Hands out the block's object at nIndex of `made`, which make() makes when a client first asks
// for it; E_FAIL for an index outside.
template <class T, class Make>
HRESULT HandOutMadeOnce(std::mutex& mutex, std::vector<T*>& made, LONG nIndex, IDispatch** ppOut,
                        Make&& make) {
    if (ppOut == nullptr)
        return E_POINTER;
    *ppOut = nullptr;
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= made.size())
        return E_FAIL;
    T* pObject = nullptr;
    {
        std::lock_guard lock(mutex);
        if (made[nIndex] == nullptr)
            made[nIndex] = make(static_cast<int>(nIndex));
        pObject = made[nIndex];
    }
    return HandOut(pObject, ppOut);
}

// Runs fn with the block's instance on the GUI thread; E_POINTER when the block is gone.
template <class F>
HRESULT WithInstance(const CRemoteBlock& block, F&& fn) {
    HRESULT hr = E_POINTER;
    RunOnGui([&] {
        if (CBlockInstance* pInstance = block.Resolve())
            hr = fn(*pInstance);
    });
    return hr;
}

// The block's answer to a change that its scheduler applies between passes.
class CAppliedChange {
public:
    void Finish(HRESULT hr) {
        {
            std::lock_guard lock(m_mutex);
            m_bDone = true;
            m_hr = hr;
        }
        m_done.notify_all();
    }
    // E_FAIL when no answer came within dwTimeout ms (INFINITE: no limit).
    HRESULT Wait(DWORD dwTimeout) {
        std::unique_lock lock(m_mutex);
        const auto answered = [this] { return m_bDone; };
        if (dwTimeout == INFINITE)
            m_done.wait(lock, answered);
        else if (!m_done.wait_for(lock, std::chrono::milliseconds(dwTimeout), answered))
            return E_FAIL;
        return m_hr;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_bDone = false;
    HRESULT m_hr = E_FAIL;
};

// One end of the range the instance holds the parameter to (its bounds as the editor shows
// them); a side without a bound is infinite.
double RangeEnd(const ZTR_PARAM_INFO& info, bool bUpper) {
    double dMin = -std::numeric_limits<double>::infinity();
    double dMax = std::numeric_limits<double>::infinity();
    BOOL bHasMin = FALSE;
    BOOL bHasMax = FALSE;
    GetParamInfoBounds(info, &dMin, &dMax, &bHasMin, &bHasMax);
    return bUpper ? dMax : dMin;
}

HRESULT OneVariant(VARIANT* pOut, VARTYPE vt) {
    if (pOut == nullptr)
        return E_POINTER;
    VariantInit(pOut);
    pOut->vt = vt;
    return S_OK;
}

}  // namespace

// ---- The block collection -----------------------------------------------------------------------

CRemoteBlockCollection::CRemoteBlockCollection(CRemoteSystem* pSystem, CRemotePatch* pPatch)
    : CRemoteObject(IID_IRemoteBlockCollection, pSystem), m_pPatch(pPatch) {}

CRemoteBlockCollection::~CRemoteBlockCollection() {
    for (CRemoteBlock* pBlock : m_blocks)
        pBlock->Release();
}

std::span<const ztr::DispMember<CRemoteBlockCollection>> CRemoteBlockCollection::DispMembers() {
    static constexpr BC::Member kMembers[] = {
        BC::Get<&CRemoteBlockCollection::get_Count>("Count", 1),
        BC::Get<&CRemoteBlockCollection::get_System>("System", 2),
        BC::Get<&CRemoteBlockCollection::get_Patch>("Patch", 3),
        BC::Method<&CRemoteBlockCollection::Item>("Item", 4),
    };
    return kMembers;
}

HRESULT CRemoteBlockCollection::get_Count(LONG* pCount) {
    if (pCount == nullptr)
        return E_POINTER;
    *pCount = static_cast<LONG>(m_blocks.size());
    return S_OK;
}

HRESULT CRemoteBlockCollection::get_System(IDispatch** ppSystem) {
    return HandOut(m_pSystem, ppSystem);
}

HRESULT CRemoteBlockCollection::get_Patch(IDispatch** ppPatch) {
    return HandOut(m_pPatch, ppPatch);
}

HRESULT CRemoteBlockCollection::Item(LONG nIndex, IDispatch** ppBlock) {
    if (ppBlock == nullptr)
        return E_POINTER;
    *ppBlock = nullptr;
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_blocks.size())
        return E_FAIL;
    return HandOut(m_blocks[nIndex], ppBlock);
}

// ---- A block ------------------------------------------------------------------------------------

CRemoteBlock::CRemoteBlock(CRemoteSystem* pSystem, CRemotePatch* pPatch, CPatchData* pData,
                           CBlockInstance* pInstance)
    : CRemoteObject(IID_IRemoteBlock, pSystem),
      m_pPatch(pPatch),
      m_pData(pData),
      m_pInstance(pInstance),
      m_strName(pInstance->GetName()),
      m_params(static_cast<std::size_t>(pInstance->GetNumParams() + kNumSystemParams), nullptr),
      m_outputs(static_cast<std::size_t>(pInstance->GetNumOutputs()), nullptr) {}

CRemoteBlock::~CRemoteBlock() {
    for (CRemoteParam* pParam : m_params) {
        if (pParam != nullptr)
            pParam->Release();
    }
    for (CRemoteOutput* pOutput : m_outputs) {
        if (pOutput != nullptr)
            pOutput->Release();
    }
}

std::span<const ztr::DispMember<CRemoteBlock>> CRemoteBlock::DispMembers() {
    static constexpr B::Member kMembers[] = {
        B::Get<&CRemoteBlock::get_Name>("Name", 1),
        B::Get<&CRemoteBlock::get_InputCount>("InputCount", 2),
        B::Get<&CRemoteBlock::get_OutputCount>("OutputCount", 3),
        B::Get<&CRemoteBlock::get_ParamCount>("ParamCount", 4),
        B::Get<&CRemoteBlock::get_System>("System", 5),
        B::Get<&CRemoteBlock::get_Patch>("Patch", 6),
        B::Method<&CRemoteBlock::Output>("Output", 7),
        B::Method<&CRemoteBlock::Param>("Param", 8),
    };
    return kMembers;
}

CBlockInstance* CRemoteBlock::Resolve() const {
    CZontaraApp* pApp = CZontaraApp::Get();
    if (pApp == nullptr)
        return nullptr;
    for (CZontaraDoc* pDocument : pApp->GetDocumentManager().GetDocuments()) {
        CPatchView* pView = pDocument->GetPatchView();
        if (pView == nullptr || pView->GetPatchData() != m_pData)
            continue;
        for (CBlockInstance* pInstance : m_pData->GetBlocks())
            if (pInstance == m_pInstance)
                return pInstance;
    }
    return nullptr;
}

HRESULT CRemoteBlock::get_Name(BSTR* pName) {
    if (pName == nullptr)
        return E_POINTER;
    *pName = ztr::BstrFromUtf8(m_strName);
    return *pName != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CRemoteBlock::get_InputCount(LONG* pCount) {
    if (pCount == nullptr)
        return E_POINTER;
    return WithInstance(*this, [&](CBlockInstance& instance) {
        *pCount = instance.GetNumInputs();
        return S_OK;
    });
}

HRESULT CRemoteBlock::get_OutputCount(LONG* pCount) {
    if (pCount == nullptr)
        return E_POINTER;
    return WithInstance(*this, [&](CBlockInstance& instance) {
        *pCount = instance.GetNumOutputs();
        return S_OK;
    });
}

HRESULT CRemoteBlock::get_ParamCount(LONG* pCount) {
    if (pCount == nullptr)
        return E_POINTER;
    return WithInstance(*this, [&](CBlockInstance& instance) {
        *pCount = instance.GetNumParams() + kNumSystemParams;
        return S_OK;
    });
}

HRESULT CRemoteBlock::get_System(IDispatch** ppSystem) {
    return HandOut(m_pSystem, ppSystem);
}

HRESULT CRemoteBlock::get_Patch(IDispatch** ppPatch) {
    return m_pPatch != nullptr ? HandOut(m_pPatch, ppPatch) : E_POINTER;
}

HRESULT CRemoteBlock::Output(LONG nIndex, IDispatch** ppOutput) {
    return HandOutMadeOnce(m_pinsMutex, m_outputs, nIndex, ppOutput,
                           [this](int n) { return new CRemoteOutput(m_pSystem, this, n); });
}

HRESULT CRemoteBlock::Param(LONG nIndex, IDispatch** ppParam) {
    return HandOutMadeOnce(m_pinsMutex, m_params, nIndex, ppParam,
                           [this](int n) { return new CRemoteParam(m_pSystem, this, n); });
}

// ---- A parameter --------------------------------------------------------------------------------

CRemoteParam::CRemoteParam(CRemoteSystem* pSystem, CRemoteBlock* pBlock, int nIndex)
    : CRemoteObject(IID_IRemoteParam, pSystem), m_pBlock(pBlock), m_nIndex(nIndex) {}

std::span<const ztr::DispMember<CRemoteParam>> CRemoteParam::DispMembers() {
    static constexpr PR::Member kMembers[] = {
        PR::Get<&CRemoteParam::get_System>("System", 1),
        PR::Get<&CRemoteParam::get_Block>("Block", 2),
        PR::Get<&CRemoteParam::get_Type>("Type", 3),
        PR::Get<&CRemoteParam::get_Value>("Value", 4),
        PR::Put<&CRemoteParam::put_Value>("Value", 4),
        PR::Get<&CRemoteParam::get_Min>("Min", 5),
        PR::Get<&CRemoteParam::get_Max>("Max", 6),
        PR::Get<&CRemoteParam::get_Name>("Name", 7),
    };
    return kMembers;
}

HRESULT CRemoteParam::get_System(IDispatch** ppSystem) {
    return HandOut(m_pSystem, ppSystem);
}

HRESULT CRemoteParam::get_Block(IDispatch** ppBlock) {
    return HandOut(m_pBlock, ppBlock);
}

HRESULT CRemoteParam::get_Type(LONG* pType) {
    if (pType == nullptr)
        return E_POINTER;
    return WithInstance(*m_pBlock, [&](CBlockInstance& instance) {
        const ZTR_PARAM_INFO* pInfo = instance.GetParamInfo(m_nIndex);
        if (pInfo == nullptr || pInfo->type > ZTRP_FILE_PARAM)
            return E_FAIL;
        *pType = pInfo->type;
        return S_OK;
    });
}

HRESULT CRemoteParam::get_Value(VARIANT* pValue) {
    if (pValue == nullptr)
        return E_POINTER;
    VariantInit(pValue);
    return WithInstance(*m_pBlock, [&](CBlockInstance& instance) {
        const ZTR_PARAM_INFO* pInfo = instance.GetParamInfo(m_nIndex);
        CParamValue value;
        if (pInfo == nullptr || FAILED(instance.GetParam(m_nIndex, &value)))
            return E_FAIL;
        switch (pInfo->type) {
            case ZTRP_INTEGER_PARAM:
            case ZTRP_BOOLEAN_PARAM:
            case ZTRP_COMBO_PARAM:
                pValue->vt = VT_I4;
                pValue->lVal = value.GetInt();
                return S_OK;
            case ZTRP_DOUBLE_PARAM:
                pValue->vt = VT_R8;
                pValue->dblVal = value.GetDouble();
                return S_OK;
            case ZTRP_STRING_PARAM:
            case ZTRP_FILE_PARAM:
                pValue->bstrVal = ztr::BstrFromUtf8(value.GetString());
                if (pValue->bstrVal == nullptr)
                    return E_OUTOFMEMORY;
                pValue->vt = VT_BSTR;
                return S_OK;
            default:
                return E_FAIL;
        }
    });
}

HRESULT CRemoteParam::put_Value(VARIANT value) {
    const bool bLocked = m_pBlock->GetPatch()->GetState() != 0;
    auto pApplied = std::make_shared<CAppliedChange>();
    bool bQueued = false;
    const HRESULT hr = WithInstance(*m_pBlock, [&](CBlockInstance& instance) {
        const ZTR_PARAM_INFO* pInfo = instance.GetParamInfo(m_nIndex);
        if (pInfo == nullptr)
            return E_FAIL;
        if ((pInfo->dwFlags & (bLocked ? ZTRP_RUNTIME_FLAG : ZTRP_DESIGNTIME_FLAG)) == 0)
            return E_FAIL;
        // The client's kind must be the parameter's own: nothing is converted.
        CParamValue newValue;
        switch (pInfo->type) {
            case ZTRP_INTEGER_PARAM:
            case ZTRP_BOOLEAN_PARAM:
            case ZTRP_COMBO_PARAM:
                if (value.vt != VT_I4)
                    return E_FAIL;
                newValue.SetInt(value.lVal);
                break;
            case ZTRP_DOUBLE_PARAM:
                if (value.vt != VT_R8)
                    return E_FAIL;
                newValue.SetDouble(value.dblVal);
                break;
            case ZTRP_STRING_PARAM:
            case ZTRP_FILE_PARAM:
                if (value.vt != VT_BSTR)
                    return E_FAIL;
                newValue.SetString(ztr::Utf8FromBstr(value.bstrVal));
                break;
            case ZTRP_COMMAND_PARAM:
                break;  // an undefined value triggers the command
            default:
                return E_FAIL;
        }
        // The block instance's own rules decide, and the client hears what they decided.
        CScheduler* pScheduler = instance.GetScheduler();
        if (pScheduler == nullptr)
            return SUCCEEDED(instance.SetParam(m_nIndex, newValue)) ? S_OK : E_FAIL;
        // While the patch is locked, the block's scheduler applies the change between passes;
        // the view's update follows from there.
        auto pRecord = std::make_unique<CParamChangeRecord>();
        pRecord->pInstance = &instance;
        pRecord->nParamID = m_nIndex;
        pRecord->value = newValue;
        pRecord->onOutcome = [pApplied](HRESULT hrApplied) { pApplied->Finish(hrApplied); };
        pScheduler->QueueParamChange(std::move(pRecord));
        bQueued = true;
        return S_OK;
    });
    if (FAILED(hr) || !bQueued)
        return hr;
    return SUCCEEDED(pApplied->Wait(m_pSystem->GetTimeout())) ? S_OK : E_FAIL;
}

HRESULT CRemoteParam::get_Min(VARIANT* pMin) {
    if (FAILED(OneVariant(pMin, VT_R8)))
        return E_POINTER;
    return WithInstance(*m_pBlock, [&](CBlockInstance& instance) {
        const ZTR_PARAM_INFO* pInfo = instance.GetParamInfo(m_nIndex);
        if (pInfo == nullptr)
            return E_FAIL;
        pMin->dblVal = RangeEnd(*pInfo, false);
        return S_OK;
    });
}

HRESULT CRemoteParam::get_Max(VARIANT* pMax) {
    if (FAILED(OneVariant(pMax, VT_R8)))
        return E_POINTER;
    return WithInstance(*m_pBlock, [&](CBlockInstance& instance) {
        const ZTR_PARAM_INFO* pInfo = instance.GetParamInfo(m_nIndex);
        if (pInfo == nullptr)
            return E_FAIL;
        pMax->dblVal = RangeEnd(*pInfo, true);
        return S_OK;
    });
}

HRESULT CRemoteParam::get_Name(VARIANT* pName) {
    if (pName == nullptr)
        return E_POINTER;
    VariantInit(pName);
    return WithInstance(*m_pBlock, [&](CBlockInstance& instance) {
        const ZTR_PARAM_INFO* pInfo = instance.GetParamInfo(m_nIndex);
        if (pInfo == nullptr)
            return E_FAIL;
        pName->bstrVal = ztr::BstrFromUtf8(pInfo->pchName != nullptr ? pInfo->pchName : "");
        if (pName->bstrVal == nullptr)
            return E_OUTOFMEMORY;
        pName->vt = VT_BSTR;
        return S_OK;
    });
}

// ---- An output ----------------------------------------------------------------------------------

CRemoteOutput::CRemoteOutput(CRemoteSystem* pSystem, CRemoteBlock* pBlock, int nIndex)
    : CRemoteObject(IID_IRemoteOutput, pSystem), m_pBlock(pBlock), m_nIndex(nIndex) {}

std::span<const ztr::DispMember<CRemoteOutput>> CRemoteOutput::DispMembers() {
    static constexpr O::Member kMembers[] = {
        O::Get<&CRemoteOutput::get_System>("System", 1),
        O::Get<&CRemoteOutput::get_Block>("Block", 2),
        O::Get<&CRemoteOutput::get_Index>("Index", 3),
        O::Put<&CRemoteOutput::put_Watch>("Watch", 4),
    };
    return kMembers;
}

HRESULT CRemoteOutput::get_System(IDispatch** ppSystem) {
    return HandOut(m_pSystem, ppSystem);
}

HRESULT CRemoteOutput::get_Block(IDispatch** ppBlock) {
    return HandOut(m_pBlock, ppBlock);
}

HRESULT CRemoteOutput::get_Index(VARIANT* pIndex) {
    if (FAILED(OneVariant(pIndex, VT_I4)))
        return E_POINTER;
    if (m_nIndex < 0) {
        pIndex->vt = VT_EMPTY;
        return E_FAIL;
    }
    pIndex->lVal = m_nIndex;
    return S_OK;
}

HRESULT CRemoteOutput::put_Watch(LONG bWatch) {
    IRemoteOutputEvents* pSink = m_pSystem->GetSink();
    if (pSink == nullptr)
        return E_POINTER;
    const HRESULT hr = WithInstance(*m_pBlock, [&](CBlockInstance& instance) {
        CChannel* pChannel = instance.GetOutputChannel(m_nIndex);
        if (pChannel == nullptr)
            return E_FAIL;
        pChannel->SetRemoteInterfaces(bWatch != 0 ? this : nullptr, pSink);
        return S_OK;
    });
    pSink->Release();
    return hr;
}

}  // namespace ztr::remote
