// The status-bar text of a block under the mouse, naming the pin the mouse is on.
#include <cstdio>
#include <string>

#include "zontara/app/editor/block_view.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"
#include "zontara/core/param_texts.h"
#include "zontara/core/patch_data.h"

ZTR_SOURCE_VERSION()

namespace {

std::string Format(const char* pszFormat, int a, const char* pszText = nullptr, int b = 0) {
    char szText[1024];
    if (pszText != nullptr)
        std::snprintf(szText, sizeof szText, pszFormat, a, pszText);
    else
        std::snprintf(szText, sizeof szText, pszFormat, a, b);
    return szText;
}

std::string NameAndDatatype(const char* pszName, const std::string& strDatatype) {
    return "Name(" + std::string(pszName != nullptr ? pszName : "") + "); Datatype(" + strDatatype +
           ")";
}

}  // namespace

std::string CBlockView::GetDescription(POINT point) {
    if (m_pInstance == nullptr)
        return "No info";
    std::string text =
        "Block(" + m_pInstance->GetLabel() + "); Type(" + m_pInstance->GetName() + "); ";
    int nPin = -1;
    PinKind kind = kInputPin;
    int nIndex = 0;
    if (!HitTestHandle(point, nPin) || !ClassifyPin(nPin, kind, nIndex))
        return text;

    CEnginePatchView* pPatch = GetPatchView();
    CPatchData* pData = pPatch != nullptr ? pPatch->GetPatchData() : nullptr;
    CManager* pManager = pData != nullptr ? pData->GetManager() : nullptr;
    CLibraryTree* pTree = pManager != nullptr ? pManager->GetLibraryTree() : nullptr;
    auto datatypeName = [&](const ZTR_INPUT_INFO* pInput) -> std::string {
        CDatatypeType* pType = pInput != nullptr && pTree != nullptr
                                   ? pTree->FindDatatype(pInput->clsidDataType)
                                   : nullptr;
        return pType != nullptr ? pType->GetName() : "Unknown";
    };

    if (kind == kInputPin) {
        const ZTR_INPUT_INFO* pInput = m_pInstance->GetInputInfo(nIndex);
        text +=
            Format("Pin(INPUT #%i); ", nIndex) +
            NameAndDatatype(pInput != nullptr ? pInput->pchName : nullptr, datatypeName(pInput));
    } else if (kind == kOutputPin) {
        const ZTR_OUTPUT_INFO* pOutput = m_pInstance->GetOutputInfo(nIndex);
        const int nInPlace = pOutput != nullptr ? pOutput->iInPlaceNdx : -1;
        std::string strDatatype;
        if (nInPlace >= 0) {
            text += Format("Pin(OUTPUT #%i --> INPUT #%i);", nIndex, nullptr, nInPlace);
            strDatatype = datatypeName(m_pInstance->GetInputInfo(nInPlace));
        } else {
            text += Format("Pin(OUTPUT #%i);", nIndex);
            CDatatypeType* pType = pOutput != nullptr && pTree != nullptr
                                       ? pTree->FindDatatype(pOutput->clsidDataType)
                                       : nullptr;
            strDatatype = pType != nullptr ? pType->GetName() : "Unknown";
        }
        text += NameAndDatatype(pOutput != nullptr ? pOutput->pchName : nullptr, strDatatype);
    } else {
        const int nParam = nIndex < static_cast<int>(m_exported.size())
                               ? static_cast<int>(m_exported[nIndex])
                               : -1;
        const ZTR_PARAM_INFO* pInfo = m_pInstance->GetParamInfo(nParam);
        std::string strType;
        std::string strValue;
        FormatParamValue(m_pInstance, nParam, &strType, &strValue);
        text += Format("Pin(PARAM #%i); ", nParam) + "Name(" +
                std::string(pInfo != nullptr && pInfo->pchName != nullptr ? pInfo->pchName : "") +
                "); Type(" + strType + "); ";
        if (!strValue.empty())
            text += "Value(" + strValue + "); ";
        if (pInfo != nullptr && pInfo->pchUnit != nullptr && pInfo->pchUnit[0] != '\0' &&
            pInfo->type != ZTRP_FILE_PARAM)
            text += "Unit(" + std::string(pInfo->pchUnit) + "); ";
    }
    return text;
}
