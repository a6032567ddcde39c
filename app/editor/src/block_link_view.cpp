#include "zontara/app/editor/block_link_view.h"

#include "platform/archive.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/link_ends.h"
#include "zontara/app/editor/link_lists.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/channel_consumer.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/patch_data.h"
#include "zontara/core/system_params.h"

ZTR_SOURCE_VERSION()

IMPLEMENT_SERIAL(CBlockLinkView, CLinkView, 2)

namespace {

constexpr DWORD kDataLinkRecordVersion = 1;

}  // namespace

CBlockLinkView::CBlockLinkView() = default;

CBlockLinkView::CBlockLinkView(CObjectViewOwner* pOwner) : CLinkView(pOwner) {}

// The owner detaches a link before it deletes it. The destructor reaches no other object: after a
// failed load the archive deletes what it made in any order, so the blocks, the changer and the
// engine connection may be gone already (the connection goes with its source's channel).
CBlockLinkView::~CBlockLinkView() = default;

CObjectView* CBlockLinkView::GetSourceObject() const {
    return m_pSource;
}

void CBlockLinkView::Serialize(CArchive& ar) {
    CLinkView::Serialize(ar);
    if (ar.IsStoring()) {
        const int nKind =
            m_pConnection != nullptr ? (m_pConnection->IsParamLink() ? 1 : 0) : m_nKind;
        ar << kDataLinkRecordVersion;
        ar << static_cast<const CObject*>(m_pSource);
        ar << static_cast<DWORD>(m_nSourceOutput);
        ar << static_cast<DWORD>(nKind);
    } else {
        DWORD dwVersion = 0;
        ar >> dwVersion;  // not tested: every writer wrote 1
        ar >> m_pSource;  // a back reference: the patch view owns the block
        DWORD dwOutput = 0;
        DWORD dwKind = 0;
        ar >> dwOutput >> dwKind;
        m_nSourceOutput = static_cast<int>(dwOutput);
        m_nKind = static_cast<int>(dwKind);
        LoadEnds();
    }
}

BOOL CBlockLinkView::RecordFits() const {
    if (!ztr::IsLiveBlock(m_pSource) || !ztr::IsLiveBlock(m_pDestination)) {
        return FALSE;
    }
    const ZTR_BLOCK_INFO& source = m_pSource->GetBlockInstance()->GetBlockInfo();
    const ZTR_BLOCK_INFO& destination = m_pDestination->GetBlockInstance()->GetBlockInfo();
    if (m_nSourceOutput < 0 || m_nSourceOutput >= source.iNumOutputs || m_nDestIndex < 0) {
        return FALSE;
    }
    switch (m_nKind) {
        case kToInput:
            return m_nDestIndex < destination.iNumInputs;
        case kToParam:
            return m_nDestIndex < destination.iNumParams + kNumSystemParams;
        default:
            return FALSE;
    }
}

void CBlockLinkView::LoadEnds() {
    if (!RecordFits()) {
        SetBroken(TRUE);
        ReportLoad("Deleting hanging link.\n");
        return;
    }
    CBlockInstance* pSource = m_pSource->GetBlockInstance();
    CBlockInstance* pDestination = m_pDestination->GetBlockInstance();
    m_pConnection = pSource->ConnectOutput(m_nSourceOutput, pDestination, m_nKind, m_nDestIndex);
    if (m_pConnection == nullptr) {
        // The engine refused the connection: the link cannot carry data any more than a hanging
        // one.
        SetBroken(TRUE);
        ReportLoad("Deleting hanging link.\n");
        return;
    }
    if (m_nKind == kToInput) {
        CPatchData* pPatch = FindPatchData();
        if (pPatch != nullptr &&
            !pPatch->CheckLinkCompatibility(pSource, m_nSourceOutput, pDestination, m_nDestIndex,
                                            LINK_TO_INPUT)) {
            SetBroken(TRUE);
            ReportLoad("Deleting incompatible link.\n");
        }
    }
}

void CBlockLinkView::ReportLoad(const char* pszText) const {
    if (CPatchData* pPatch = FindPatchData()) {
        pPatch->Report(0, pszText, MESSAGE_LEVEL_WARNING);
    }
}

POINT CBlockLinkView::StartAtOutput(CBlockView* pSource, int nOutput) {
    m_pSource = pSource;
    m_nSourceOutput = nOutput;
    const POINT pt = ztr::SnappedHandleCentre(pSource, pSource->GetInfo().iNumInputs + nOutput);
    AddAnchor(pt);
    return pt;
}

POINT CBlockLinkView::BranchFrom(CLinkView* pOther, POINT point) {
    auto* pData = dynamic_cast<CBlockLinkView*>(pOther);
    if (pData != nullptr) {
        m_pSource = pData->m_pSource;
        m_nSourceOutput = pData->m_nSourceOutput;
    }
    return FollowUpTo(pOther, point);
}

BOOL CBlockLinkView::CanConnect(CBlockView* pDestination, int nPin, int nKind) {
    if (pDestination == nullptr || !ztr::IsLiveBlock(m_pSource) ||
        !ztr::IsLiveBlock(pDestination)) {
        return FALSE;
    }
    int nIndex = nPin;
    if (nKind == kToInput) {
        for (const CObjectView* pLink : pDestination->GetInputLinks()) {
            const auto* pData = dynamic_cast<const CBlockLinkView*>(pLink);
            if (pData != nullptr && pData != this && pData->m_nDestIndex == nPin &&
                !pData->IntoParam()) {
                return FALSE;
            }
        }
    } else {
        nIndex = ztr::ExportedParam(pDestination, nPin);
    }
    CPatchData* pPatch = FindPatchData();
    if (pPatch == nullptr && pDestination->GetPatchView() != nullptr) {
        pPatch = pDestination->GetPatchView()->GetPatchData();
    }
    if (pPatch == nullptr) {
        return FALSE;
    }
    return pPatch->CheckLinkCompatibility(m_pSource->GetBlockInstance(), m_nSourceOutput,
                                          pDestination->GetBlockInstance(), nIndex,
                                          nKind == kToInput ? LINK_TO_INPUT : LINK_TO_PARAM);
}

POINT CBlockLinkView::ConnectTo(CBlockView* pDestination, int nPin, int nKind) {
    m_pDestination = pDestination;
    m_nKind = nKind == kToInput ? kToInput : kToParam;
    POINT pt{};
    if (m_nKind == kToInput) {
        m_nDestIndex = nPin;
        pt = ztr::SnappedHandleCentre(pDestination, nPin);
        pt.x = ztr::AddCoord(pt.x, 1);
    } else {
        m_nDestIndex = ztr::ExportedParam(pDestination, nPin);
        const ZTR_BLOCK_INFO& info = pDestination->GetInfo();
        pt = ztr::SnappedHandleCentre(pDestination, info.iNumInputs + info.iNumOutputs + nPin);
    }
    AddAnchor(pt);
    if (ztr::IsLiveBlock(m_pSource) && ztr::IsLiveBlock(pDestination) && m_pConnection == nullptr) {
        m_pConnection = m_pSource->GetBlockInstance()->ConnectOutput(
            m_nSourceOutput, pDestination->GetBlockInstance(), m_nKind, m_nDestIndex);
    }
    ztr::JoinOutputLinks(m_pSource, this);
    ztr::JoinInputLinks(pDestination, this);
    GetRect();
    return pt;
}

BOOL CBlockLinkView::Reconnect(CBlockView* pSource, int nOutput, CBlockView* pDestination,
                               int nDestIndex, int nKind, const std::vector<POINT>& points) {
    if (!ztr::IsLiveBlock(pSource) || !ztr::IsLiveBlock(pDestination)) {
        return FALSE;
    }
    m_pSource = pSource;
    m_nSourceOutput = nOutput;
    m_pDestination = pDestination;
    m_nDestIndex = nDestIndex;
    m_nKind = nKind == kToInput ? kToInput : kToParam;
    m_pConnection = pSource->GetBlockInstance()->ConnectOutput(
        nOutput, pDestination->GetBlockInstance(), m_nKind, nDestIndex);
    ztr::JoinOutputLinks(pSource, this);
    ztr::JoinInputLinks(pDestination, this);
    SetPoints(points);
    return TRUE;
}

void CBlockLinkView::CreateControl(QWidget* /*pParent*/) {
    if (m_pSource != nullptr && m_pDestination != nullptr && m_pConnection != nullptr) {
        ComputeEndPoints();
    }
}

POINT CBlockLinkView::ComputeEndPoints() {
    const int n = PointCount();
    if (n == 0 || m_pSource == nullptr || m_pDestination == nullptr) {
        return POINT{0, 0};
    }
    const ZTR_BLOCK_INFO& source = m_pSource->GetInfo();
    m_anchors[0] = ztr::SnappedHandleCentre(m_pSource, source.iNumInputs + m_nSourceOutput);
    POINT end{};
    if (EndsAtParam()) {
        const ZTR_BLOCK_INFO& destination = m_pDestination->GetInfo();
        const int nPosition = m_pDestination->GetExportedPosition(m_nDestIndex);
        end = ztr::SnappedHandleCentre(
            m_pDestination,
            nPosition < 0 ? 0 : destination.iNumInputs + destination.iNumOutputs + nPosition);
    } else {
        end = ztr::SnappedHandleCentre(m_pDestination, m_nDestIndex);
        end.x = ztr::AddCoord(end.x, 1);
    }
    m_anchors[static_cast<size_t>(n - 1)] = end;
    GetRect();
    return end;
}

void CBlockLinkView::Disconnect() {
    if (m_pConnection != nullptr) {
        CBlockInstance::DisconnectOutput(m_pConnection);
        m_pConnection = nullptr;
    }
}

void CBlockLinkView::LeaveSource() {
    ztr::LeaveOutputLinks(m_pSource, this);
    m_pSource = nullptr;
    m_nSourceOutput = -1;
}

void CBlockLinkView::Detach() {
    Disconnect();
    LeaveSource();
    LeaveDestination();
    ClearLink();
}

void CBlockLinkView::DetachSource() {
    m_pSource = nullptr;
    m_pConnection = nullptr;
}

void CBlockLinkView::DetachDestination() {
    m_pDestination = nullptr;
    m_pConnection = nullptr;
}

bool CBlockLinkView::IntoParam() const {
    return m_pConnection != nullptr ? m_pConnection->IsParamLink() != 0 : m_nKind == kToParam;
}

BOOL CBlockLinkView::EndsAtParam() {
    return IntoParam() ? TRUE : FALSE;
}

BOOL CBlockLinkView::IsMainLink() {
    if (m_pConnection == nullptr || m_pDestination == nullptr) {
        return FALSE;
    }
    CBlockInstance* pDestination = m_pDestination->GetBlockInstance();
    return pDestination != nullptr && pDestination->GetInputConnection(0) == m_pConnection &&
                   !m_pDestination->IsActiveBlock()
               ? TRUE
               : FALSE;
}

BOOL CBlockLinkView::GetOutputClass(GUID& clsid) const {
    if (m_pSource == nullptr || m_pSource->GetBlockInstance() == nullptr) {
        return FALSE;
    }
    CBlockInstance* pSource = m_pSource->GetBlockInstance();
    const ZTR_OUTPUT_INFO* pOutput = pSource->GetOutputInfo(m_nSourceOutput);
    if (pOutput == nullptr) {
        return FALSE;
    }
    clsid = pOutput->clsidDataType;
    if (pOutput->iInPlaceNdx != -1) {
        const ZTR_INPUT_INFO* pInput = pSource->GetInputInfo(pOutput->iInPlaceNdx);
        if (pInput == nullptr) {
            return FALSE;
        }
        clsid = pInput->clsidDataType;
    }
    return TRUE;
}
