// The changer's value type and interval from its links, and the values between the control and
// the linked parameters.
#include <algorithm>
#include <vector>

#include "platform/archive.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/param_changer_rules.h"
#include "zontara/app/editor/param_changer_view.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"

ZTR_SOURCE_VERSION()

namespace {

// The links already given a value in the outermost synchronisation under way. One list for every
// changer, as a value may travel from changer to changer; GUI thread only.
std::vector<CParamLinkView*>& VisitedLinks() {
    static std::vector<CParamLinkView*> visited;
    return visited;
}

// The host copy of the linked parameter's record, or nullptr.
const ZTR_PARAM_INFO* LinkParamInfo(const CParamLinkView* pLink) {
    const CBlockView* pBlock = pLink->GetDestination();
    if (pBlock == nullptr || pBlock->GetBlockInstance() == nullptr) {
        return nullptr;
    }
    return pBlock->GetBlockInstance()->GetParamInfo(pLink->GetDestinationIndex());
}

CParamChangerView* ChangerOf(const CParamLinkView* pLink) {
    CParamLinkChanger* pChanger = pLink->GetChanger();
    return pChanger != nullptr ? dynamic_cast<CParamChangerView*>(pChanger->GetChangerView())
                               : nullptr;
}

// The parameter links at the block that end at the parameter.
std::vector<CParamLinkView*> ParamLinksTo(const CBlockView* pBlock, int nParam) {
    std::vector<CParamLinkView*> links;
    for (CObjectView* pObject : pBlock->GetInputLinks()) {
        auto* pLink = dynamic_cast<CParamLinkView*>(pObject);
        if (pLink != nullptr && pLink->GetDestinationIndex() == nParam) {
            links.push_back(pLink);
        }
    }
    return links;
}

}  // namespace

void CParamChangerView::AddLink(CParamLinkView* pLink) {
    if (std::find(m_links.begin(), m_links.end(), pLink) == m_links.end()) {
        m_links.push_back(pLink);
    }
    UpdateFromParam();
}

void CParamChangerView::UpdateFromParam() {
    ztr::ChangerDomain domain;
    for (const CParamLinkView* pLink : m_links) {
        if (const ZTR_PARAM_INFO* pInfo = LinkParamInfo(pLink)) {
            ztr::AddToChangerDomain(domain, *pInfo);
        }
    }
    m_eValueType = domain.eCast;
    m_dDomainLow = domain.dLow;
    m_dDomainHigh = domain.dHigh;
    const ztr::ChangerInterval fitted =
        ztr::FitChangerInterval(ztr::ChangerInterval{m_dLow, m_dHigh, m_dStep}, domain);
    if (m_dLow != m_dHigh) {
        m_dLow = fitted.dLow;
        m_dHigh = fitted.dHigh;
    } else {
        SetRange(fitted.dLow, fitted.dHigh, m_dStep);
    }
}

void CParamChangerView::SetRange(double dLow, double dHigh, double dStep) {
    m_dLow = dLow;
    m_dHigh = dHigh;
    m_dStep = ztr::ChangerStep(dLow, dHigh, dStep);
}

BOOL CParamChangerView::IsCompatibleInfo(const ZTR_PARAM_INFO* pInfo) const {
    // A parameter the block does not describe cannot be driven.
    if (pInfo == nullptr) {
        return FALSE;
    }
    return ztr::IsParamCompatible(m_eValueType, ztr::ChangerInterval{m_dLow, m_dHigh, m_dStep},
                                  *pInfo);
}

const ZTR_PARAM_INFO* CParamChangerView::ParamInfoOf(const CBlockView* pBlock, int nParam,
                                                     bool bLive) {
    if (pBlock == nullptr || pBlock->GetBlockInstance() == nullptr) {
        return nullptr;
    }
    const CBlockInstance* pInstance = pBlock->GetBlockInstance();
    return bLive ? pInstance->GetBlockParamInfo(nParam) : pInstance->GetParamInfo(nParam);
}

BOOL CParamChangerView::IsCompatibleParam(CBlockView* pBlock, int nParam) {
    return IsCompatibleInfo(ParamInfoOf(pBlock, nParam, false));
}

BOOL CParamChangerView::IsCompatibleCurrentParam(CBlockView* pBlock, int nParam) {
    return IsCompatibleInfo(ParamInfoOf(pBlock, nParam, true));
}

BOOL CParamChangerView::ReadControlValue(CParamValue& /*value*/) {
    return FALSE;
}

void CParamChangerView::WriteControlValue(const CParamValue& /*value*/) {}

void CParamChangerView::ApplyControlValue() {
    CParamValue value;
    if (ReadControlValue(value)) {
        for (CParamLinkView* pLink : std::vector<CParamLinkView*>(m_links)) {
            ztr::SetParamFromLink(value, pLink);
        }
        return;
    }
    if (!m_links.empty()) {
        const CParamLinkView* pFirst = m_links.front();
        SyncFromParam(pFirst->GetDestination(), pFirst->GetDestinationIndex(), nullptr, FALSE);
    }
    OnValueRefused();
}

void CParamChangerView::SyncFromParam(CBlockView* pBlock, int nParam, const CParamValue* pValue,
                                      BOOL bNested) {
    std::vector<CParamLinkView*>& visited = VisitedLinks();
    if (!bNested) {
        visited.clear();
    }
    CParamValue value;
    if (pValue != nullptr) {
        value = *pValue;
    } else if (pBlock != nullptr && pBlock->GetBlockInstance() != nullptr) {
        pBlock->GetBlockInstance()->GetParam(nParam, &value);
    }
    WriteControlValue(value);
    if (m_links.size() <= 1) {
        return;
    }
    for (CParamLinkView* pLink : std::vector<CParamLinkView*>(m_links)) {
        if (pLink->GetDestination() == pBlock && pLink->GetDestinationIndex() == nParam) {
            continue;
        }
        if (std::find(visited.begin(), visited.end(), pLink) != visited.end()) {
            continue;
        }
        visited.insert(visited.begin(), pLink);
        ztr::SetParamFromLink(value, pLink);
    }
}

CParamLinkView* CParamChangerView::FirstValueLink() const {
    for (CParamLinkView* pLink : m_links) {
        const ZTR_PARAM_INFO* pInfo = LinkParamInfo(pLink);
        if (pInfo != nullptr && pInfo->type != ZTRP_COMMAND_PARAM) {
            return pLink;
        }
    }
    return nullptr;
}

void CParamChangerView::SyncFromFirstValueLink() {
    if (CParamLinkView* pLink = FirstValueLink()) {
        SyncFromParam(pLink->GetDestination(), pLink->GetDestinationIndex(), nullptr, FALSE);
    }
}

void CParamChangerView::OnLockChanged(BOOL bLocked) {
    if (bLocked) {
        SyncFromFirstValueLink();
    }
}

namespace ztr {

void SetParamFromLink(const CParamValue& value, CParamLinkView* pLink) {
    CBlockView* const pBlock = pLink != nullptr ? pLink->GetDestination() : nullptr;
    if (pBlock == nullptr) {
        return;
    }
    const int nParam = pLink->GetDestinationIndex();
    pBlock->SetParam(nParam, value);
    if (value.GetType() == ZTRP_NO_CAST || pBlock->GetInputLinks().size() < 2) {
        return;
    }
    CObjectViewOwner* const pOwner = pBlock->GetOwner();
    if (pOwner == nullptr || !pOwner->IsPatchLocked()) {
        return;
    }
    // The other changers on the same parameter show what this one sent.
    for (CParamLinkView* pOther : ParamLinksTo(pBlock, nParam)) {
        CParamChangerView* const pChanger = ChangerOf(pOther);
        if (pOther != pLink && pChanger != nullptr && pOther->IsMainLink()) {
            pChanger->WriteControlValue(value);
        }
    }
}

void NotifyParam(CBlockView* pBlock, int nParam, const CParamValue* pValue, BOOL bWrite) {
    if (pBlock == nullptr || pBlock->GetOwner() == nullptr ||
        !pBlock->GetOwner()->IsPatchLocked()) {
        return;
    }
    CParamValue value;
    if (pValue != nullptr) {
        value = *pValue;
    } else if (pBlock->GetBlockInstance() != nullptr) {
        pBlock->GetBlockInstance()->GetParam(nParam, &value);
    }
    if (value.GetType() == ZTRP_NO_CAST) {
        return;
    }
    for (CParamLinkView* pLink : ParamLinksTo(pBlock, nParam)) {
        CParamChangerView* const pChanger = ChangerOf(pLink);
        if (pChanger == nullptr) {
            continue;
        }
        if (!bWrite) {
            pChanger->SyncFromParam(pBlock, nParam, &value, FALSE);
        } else if (pLink->IsMainLink()) {
            pChanger->WriteControlValue(value);
        }
    }
}

void UpdateChangersOfParam(CBlockView* pBlock, int nParam) {
    if (pBlock == nullptr) {
        return;
    }
    for (CParamLinkView* pLink : ParamLinksTo(pBlock, nParam)) {
        if (CParamChangerView* pChanger = ChangerOf(pLink)) {
            pChanger->UpdateFromParam();
        }
    }
}

void CheckLoadedChangerLinks(const std::vector<CObjectView*>& objects) {
    for (CObjectView* pObject : objects) {
        if (auto* pChanger = dynamic_cast<CParamChangerView*>(pObject)) {
            for (const CParamLinkView* pLink : pChanger->GetLinks()) {
                if (pLink->GetChanger() != pChanger) {
                    throw CArchiveException(CArchiveException::badIndex,
                                            "A parameter changer lists a link of another changer.");
                }
            }
        } else if (auto* pLink = dynamic_cast<CParamLinkView*>(pObject)) {
            CParamChangerView* const pOwnChanger = ChangerOf(pLink);
            if (pOwnChanger != nullptr &&
                std::find(pOwnChanger->GetLinks().begin(), pOwnChanger->GetLinks().end(), pLink) ==
                    pOwnChanger->GetLinks().end()) {
                throw CArchiveException(CArchiveException::badIndex,
                                        "A parameter link is missing from its changer's list.");
            }
        }
    }
}

}  // namespace ztr
