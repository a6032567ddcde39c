// The datatype rule, the description and the drawing of a data link.
#include <QtGui/QPainter>

#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/gdi_paint.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/channel.h"
#include "zontara/core/channel_consumer.h"
#include "zontara/core/datatype_object.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/system_params.h"
#include "zontara/param.h"

ZTR_SOURCE_VERSION()

namespace {

// The block's own (live) information, or the host copy before the block gave one.
const ZTR_BLOCK_INFO& LiveInfo(const CBlockInstance* pInstance) {
    const ZTR_BLOCK_INFO* pOwn = pInstance->GetBlockOwnInfo();
    return pOwn != nullptr ? *pOwn : pInstance->GetBlockInfo();
}

std::string Printf(const char* pszFormat, auto... args) {
    const int n = std::snprintf(nullptr, 0, pszFormat, args...);
    std::string text(static_cast<size_t>(std::max(n, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, pszFormat, args...);
    return text;
}

const char* NameOrEmpty(const char* psz) {
    return psz != nullptr ? psz : "";
}

}  // namespace

BOOL CBlockLinkView::IsCompatible() {
    if (m_pSource == nullptr || m_pDestination == nullptr) {
        return FALSE;
    }
    CBlockInstance* pSource = m_pSource->GetBlockInstance();
    CBlockInstance* pDestination = m_pDestination->GetBlockInstance();
    if (pSource == nullptr || pDestination == nullptr) {
        return FALSE;
    }
    const ZTR_BLOCK_INFO& source = LiveInfo(pSource);
    const ZTR_BLOCK_INFO& destination = LiveInfo(pDestination);
    if (m_nSourceOutput < 0 || m_nSourceOutput >= source.iNumOutputs || source.pOutput == nullptr) {
        return FALSE;
    }
    const ZTR_OUTPUT_INFO& output = source.pOutput[m_nSourceOutput];
    // The in-place input's class, for an output of the null class; FALSE outside the inputs.
    const auto inPlaceClass = [&](GUID& clsid) {
        if (output.iInPlaceNdx >= source.iNumInputs || source.pInput == nullptr) {
            return false;
        }
        clsid = source.pInput[output.iInPlaceNdx].clsidDataType;
        return true;
    };
    GUID clsid = output.clsidDataType;
    if (!EndsAtParam()) {
        if (m_nDestIndex < 0 || m_nDestIndex >= destination.iNumInputs ||
            destination.pInput == nullptr) {
            return FALSE;
        }
        const GUID& inputClass = destination.pInput[m_nDestIndex].clsidDataType;
        if (inputClass == CLSID_NULL) {
            return TRUE;
        }
        if (clsid == CLSID_NULL) {
            if (output.iAnyNdx >= 0 || output.iInPlaceNdx < 0) {
                return TRUE;
            }
            if (!inPlaceClass(clsid)) {
                return FALSE;
            }
        }
        return clsid == inputClass ? TRUE : FALSE;
    }
    if (m_nDestIndex < 0 || m_nDestIndex >= destination.iNumParams + kNumSystemParams) {
        return FALSE;
    }
    const ZTR_PARAM_INFO* pParam = pDestination->GetBlockParamInfo(m_nDestIndex);
    if (pParam == nullptr || (pParam->dwFlags & ZTRP_RUNTIME_FLAG) == 0) {
        return FALSE;
    }
    if (clsid == CLSID_NULL) {
        if (output.iAnyNdx >= 0) {
            return TRUE;
        }
        if (output.iInPlaceNdx < 0 || !inPlaceClass(clsid)) {
            return FALSE;
        }
    }
    CDatatypeType* pType = pSource->FindDatatype(clsid);
    if (pType == nullptr) {
        return FALSE;
    }
    return pType->CanConvertTo(ParamTypeToCast(pParam->type));
}

std::string CBlockLinkView::GetDescription(POINT /*point*/) {
    CBlockInstance* pSource = m_pSource != nullptr ? m_pSource->GetBlockInstance() : nullptr;
    CBlockInstance* pDestination =
        m_pDestination != nullptr ? m_pDestination->GetBlockInstance() : nullptr;
    if (pSource == nullptr || pDestination == nullptr || m_pConnection == nullptr) {
        return std::string();
    }
    std::string text =
        Printf("Link; From(%s, Output #%i); ", pSource->GetLabel().c_str(), m_nSourceOutput);
    if (m_pConnection->IsParamLink()) {
        const ZTR_PARAM_INFO* pParam = pDestination->GetParamInfo(m_nDestIndex);
        text += Printf("To(%s, Param #%i(%s)); ", pDestination->GetLabel().c_str(), m_nDestIndex,
                       pParam != nullptr ? NameOrEmpty(pParam->pchName) : "");
    } else {
        text += Printf("To(%s, Input #%i); ", pDestination->GetLabel().c_str(), m_nDestIndex);
    }
    std::string strDatatype = "Unknown";
    GUID clsid{};
    if (GetOutputClass(clsid)) {
        if (const CDatatypeType* pType = pSource->FindDatatype(clsid)) {
            strDatatype = pType->GetName();
        }
    }
    text += "Datatype(" + strDatatype + "); ";
    const CChannel* pChannel = m_pConnection->GetChannel();
    const CDatatypeObject* pObject = pChannel != nullptr ? pChannel->GetDatatypeObject() : nullptr;
    if (pObject != nullptr && pObject->GetDatatype() != nullptr) {
        unsigned char* pchInfo = nullptr;
        pObject->GetDatatype()->GetInfoStr(&pchInfo);
        if (pchInfo != nullptr) {
            text += Printf("InitStr(\"%s\"); ", reinterpret_cast<const char*>(pchInfo));
        }
    }
    return text;
}

void CBlockLinkView::Draw(QPainter& dc) {
    if (m_pOwner != nullptr && m_pOwner->IsPatchProtected()) {
        return;
    }
    if (m_bSelected || !m_bDesignMode || m_pConnection == nullptr) {
        CLinkView::Draw(dc);
        return;
    }
    COLORREF color = 0;
    GUID clsid{};
    CBlockInstance* pSource = m_pSource != nullptr ? m_pSource->GetBlockInstance() : nullptr;
    if (pSource != nullptr && GetOutputClass(clsid)) {
        if (const CDatatypeType* pType = pSource->FindDatatype(clsid)) {
            color = pType->GetLinkColor();
        }
    }
    const QPen oldPen = dc.pen();
    dc.setPen(QPen(ztr::ToQColor(color), IsMainLink() ? 2 : 1, Qt::SolidLine));
    CLinkView::Draw(dc);
    dc.setPen(oldPen);
}
