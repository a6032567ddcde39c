#include "zontara/app/editor/param_link_view.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cstdio>

#include "platform/archive.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/gdi_paint.h"
#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/link_ends.h"
#include "zontara/app/editor/link_lists.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/patch_data.h"
#include "zontara/core/system_params.h"

ZTR_SOURCE_VERSION()

IMPLEMENT_SERIAL(CParamLinkView, CLinkView, 2)

namespace {

constexpr DWORD kParamLinkRecordVersion = 1;

// The pin of the parameter's place in the exported list (pin 0 when it is not there).
POINT SnappedParamPinCentre(const CBlockView* pBlock, int nPosition) {
    const ZTR_BLOCK_INFO& info = pBlock->GetInfo();
    return ztr::SnappedHandleCentre(
        pBlock, nPosition < 0 ? 0 : info.iNumInputs + info.iNumOutputs + nPosition);
}

}  // namespace

CParamLinkView::CParamLinkView() = default;

CParamLinkView::CParamLinkView(CObjectViewOwner* pOwner) : CLinkView(pOwner) {}

// The owner detaches a link before it deletes it. The destructor reaches no other object: after a
// failed load the archive deletes what it made in any order, so the blocks, the changer and the
// engine connection may be gone already (the connection goes with its source's channel).
CParamLinkView::~CParamLinkView() = default;

CObjectView* CParamLinkView::GetSourceObject() const {
    return m_pChanger != nullptr ? m_pChanger->GetChangerView() : nullptr;
}

void CParamLinkView::Serialize(CArchive& ar) {
    CLinkView::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kParamLinkRecordVersion;
        ar << static_cast<const CObject*>(GetSourceObject());
    } else {
        DWORD dwVersion = 0;
        ar >> dwVersion;  // not tested: every writer wrote 1
        // A back reference: the patch view owns the changer.
        CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CObjectView));
        m_pChanger = dynamic_cast<CParamLinkChanger*>(pObject);
        if (pObject != nullptr && m_pChanger == nullptr) {
            throw CArchiveException(CArchiveException::badClass,
                                    "A parameter link starts at an object that is not a "
                                    "parameter changer.");
        }
        const bool bFits = m_pChanger != nullptr && ztr::IsLiveBlock(m_pDestination) &&
                           m_nDestIndex >= 0 &&
                           m_nDestIndex < m_pDestination->GetInfo().iNumParams + kNumSystemParams;
        if (!bFits) {
            SetBroken(TRUE);
            if (CPatchData* pPatch = FindPatchData()) {
                pPatch->Report(0, "Deleting hanging link.\n", MESSAGE_LEVEL_WARNING);
            }
        }
    }
}

POINT CParamLinkView::StartAtChanger(CParamLinkChanger* pChanger) {
    m_pChanger = pChanger;
    const POINT pt = ztr::SnappedHandleCentre(pChanger->GetChangerView(), 0);
    AddAnchor(pt);
    return pt;
}

POINT CParamLinkView::BranchFrom(CParamLinkView* pOther, POINT point) {
    m_pChanger = pOther->m_pChanger;
    return FollowUpTo(pOther, point);
}

BOOL CParamLinkView::CanConnect(CBlockView* pDestination, int nPosition) {
    if (pDestination == nullptr || m_pChanger == nullptr) {
        return FALSE;
    }
    const int nParam = ztr::ExportedParam(pDestination, nPosition);
    if (!m_pChanger->IsCompatibleParam(pDestination, nParam)) {
        return FALSE;
    }
    for (const CParamLinkView* pLink : m_pChanger->GetParamLinks()) {
        if (pLink != this && pLink->m_pDestination == pDestination &&
            pLink->m_nDestIndex == nParam) {
            return FALSE;
        }
    }
    return TRUE;
}

POINT CParamLinkView::ConnectTo(CBlockView* pDestination, int nPosition) {
    m_pDestination = pDestination;
    m_nDestIndex = ztr::ExportedParam(pDestination, nPosition);
    const POINT pt = SnappedParamPinCentre(pDestination, nPosition);
    AddAnchor(pt);
    std::vector<CParamLinkView*>& links = m_pChanger->GetParamLinks();
    if (std::find(links.begin(), links.end(), this) == links.end()) {
        links.push_back(this);
        m_pChanger->UpdateFromParam();
    }
    ztr::JoinInputLinks(pDestination, this);
    GetRect();
    const ZTR_PARAM_INFO* pParam =
        pDestination->GetBlockInstance() != nullptr
            ? pDestination->GetBlockInstance()->GetParamInfo(m_nDestIndex)
            : nullptr;
    if (pParam != nullptr && pParam->type == ZTRP_COMBO_PARAM && m_pChanger->IsComboChanger()) {
        m_pChanger->LoadItemsFromParam(pDestination, m_nDestIndex);
    }
    // The main link may have changed: every link of the changer is drawn anew.
    for (CParamLinkView* pLink : links) {
        pLink->Invalidate();
    }
    return pt;
}

void CParamLinkView::CreateControl(QWidget* /*pParent*/) {
    if (m_pChanger != nullptr && m_pDestination != nullptr) {
        ComputeEndPoints();
    }
}

POINT CParamLinkView::ComputeEndPoints() {
    const int n = PointCount();
    if (n == 0 || m_pDestination == nullptr) {
        return POINT{0, 0};
    }
    if (m_pChanger != nullptr && !m_pChanger->IsComboChanger()) {
        m_anchors[0] = ztr::SnappedHandleCentre(m_pChanger->GetChangerView(), 0);
    }
    const POINT end =
        SnappedParamPinCentre(m_pDestination, m_pDestination->GetExportedPosition(m_nDestIndex));
    m_anchors[static_cast<size_t>(n - 1)] = end;
    GetRect();
    return end;
}

void CParamLinkView::Reconnect(CParamLinkChanger* pChanger, CBlockView* pDestination, int nParam,
                               const std::vector<POINT>& points) {
    m_pChanger = pChanger;
    m_pDestination = pDestination;
    m_nDestIndex = nParam;
    SetPoints(points);
    std::vector<CParamLinkView*>& links = pChanger->GetParamLinks();
    if (std::find(links.begin(), links.end(), this) == links.end()) {
        links.push_back(this);
    }
    pChanger->UpdateFromParam();
    ztr::JoinInputLinks(pDestination, this);
}

void CParamLinkView::LeaveChanger() {
    if (m_pChanger == nullptr) {
        return;
    }
    std::erase(m_pChanger->GetParamLinks(), this);
    // A broken link never gave the changer its type and bounds, so it takes nothing back.
    if (!m_bBroken) {
        m_pChanger->UpdateFromParam();
    }
    m_pChanger = nullptr;
}

void CParamLinkView::Detach() {
    LeaveChanger();
    LeaveDestination();
    ClearLink();
}

void CParamLinkView::DetachSource() {
    m_pChanger = nullptr;
}

void CParamLinkView::DetachDestination() {
    m_pDestination = nullptr;
}

void CParamLinkView::SetDesignMode(BOOL /*bDesignMode*/, BOOL /*bRepaint*/) {}

BOOL CParamLinkView::IsMainLink() {
    if (m_pChanger == nullptr) {
        return FALSE;
    }
    const std::vector<CParamLinkView*>& links = m_pChanger->GetParamLinks();
    return links.empty() || links.back() == this ? TRUE : FALSE;
}

BOOL CParamLinkView::IsCompatible() {
    if (m_pDestination == nullptr || m_pChanger == nullptr ||
        m_pDestination->GetBlockInstance() == nullptr) {
        return FALSE;
    }
    const ZTR_BLOCK_INFO* pOwn = m_pDestination->GetBlockInstance()->GetBlockOwnInfo();
    const int nParams =
        (pOwn != nullptr ? pOwn->iNumParams : m_pDestination->GetInfo().iNumParams) +
        kNumSystemParams;
    if (m_nDestIndex < 0 || m_nDestIndex >= nParams ||
        m_pDestination->GetExportedPosition(m_nDestIndex) < 0) {
        return FALSE;
    }
    return m_pChanger->IsCompatibleCurrentParam(m_pDestination, m_nDestIndex);
}

std::string CParamLinkView::GetDescription(POINT /*point*/) {
    std::string strLabel;
    const char* pszName = "";
    if (m_pDestination != nullptr && m_pDestination->GetBlockInstance() != nullptr) {
        CBlockInstance* pInstance = m_pDestination->GetBlockInstance();
        strLabel = pInstance->GetLabel();
        if (const ZTR_PARAM_INFO* pParam = pInstance->GetParamInfo(m_nDestIndex)) {
            pszName = pParam->pchName != nullptr ? pParam->pchName : "";
        }
    }
    const char* const pszFormat = "To(%s, Param #%i(%s));";
    const int n = std::snprintf(nullptr, 0, pszFormat, strLabel.c_str(), m_nDestIndex, pszName);
    std::string strTo(static_cast<size_t>(std::max(n, 0)), '\0');
    std::snprintf(strTo.data(), strTo.size() + 1, pszFormat, strLabel.c_str(), m_nDestIndex,
                  pszName);
    return "Link; From(ParamChanger); " + strTo;
}

void CParamLinkView::Draw(QPainter& dc) {
    if (m_pOwner != nullptr && m_pOwner->IsPatchProtected()) {
        return;
    }
    if (!m_bSelected && m_bDesignMode) {
        dc.setPen(QPen(ztr::ToQColor(kLinkColor), IsMainLink() ? 2 : 1, Qt::SolidLine));
    }
    CLinkView::Draw(dc);
}
