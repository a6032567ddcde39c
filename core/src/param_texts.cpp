#include "zontara/core/param_texts.h"

#include "zontara/core/block_instance.h"

BOOL GetParamInfoBounds(const ZTR_PARAM_INFO& info, double* pdMin, double* pdMax, BOOL* pbHasMin,
                        BOOL* pbHasMax) {
    BOOL bHasMin = FALSE;
    BOOL bHasMax = FALSE;
    switch (info.type) {
        case ZTRP_INTEGER_PARAM:
        case ZTRP_DOUBLE_PARAM:
            bHasMin = (info.dwFlags & ZTRP_HASMIN_FLAG) != 0;
            bHasMax = (info.dwFlags & ZTRP_HASMAX_FLAG) != 0;
            if (bHasMin)
                *pdMin = info.dMin;
            if (bHasMax)
                *pdMax = info.dMax;
            break;
        case ZTRP_BOOLEAN_PARAM:
            bHasMin = bHasMax = TRUE;
            *pdMin = 0.0;
            *pdMax = 1.0;
            break;
        case ZTRP_COMBO_PARAM:
            bHasMin = bHasMax = TRUE;
            *pdMin = 0.0;
            *pdMax = info.iNumOptions > 1 ? static_cast<double>(info.iNumOptions - 1) : 0.0;
            break;
        default:
            break;
    }
    *pbHasMin = bHasMin;
    *pbHasMax = bHasMax;
    return bHasMin || bHasMax;
}

namespace {

// The text in double quotes, appended piece by piece: GCC 12 at -O3 takes a literal put before a
// temporary string for an overlapping copy (a false -Wrestrict).
std::string Quoted(const std::string& text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

}  // namespace

void FormatParamValue(CBlockInstance* pInstance, int nParamID, std::string* pstrType,
                      std::string* pstrValue) {
    const ZTR_PARAM_INFO* pInfo = pInstance->GetParamInfo(nParamID);
    CParamValue value;
    if (pInfo == nullptr ||
        (pInfo->type != ZTRP_COMMAND_PARAM && FAILED(pInstance->GetParam(nParamID, &value)))) {
        *pstrType = *pstrValue = "GetParam failed";
        return;
    }
    switch (pInfo->type) {
        case ZTRP_INTEGER_PARAM:
            *pstrType = "Integer";
            *pstrValue = value.ToString();
            break;
        case ZTRP_DOUBLE_PARAM:
            *pstrType = "Double";
            *pstrValue = value.ToString();
            break;
        case ZTRP_BOOLEAN_PARAM:
            *pstrType = "Boolean";
            *pstrValue = value.GetInt() != 0 ? "True" : "False";
            break;
        case ZTRP_COMBO_PARAM: {
            *pstrType = "Combo";
            const int nIndex = value.GetInt();
            // An index outside the options (a block that reports one) shows nothing.
            *pstrValue = nIndex >= 0 && nIndex < pInfo->iNumOptions && pInfo->pOptions != nullptr &&
                                 pInfo->pOptions[nIndex] != nullptr
                             ? pInfo->pOptions[nIndex]
                             : "";
            break;
        }
        case ZTRP_STRING_PARAM:
            *pstrType = "String";
            *pstrValue = Quoted(value.GetString());
            break;
        case ZTRP_COMMAND_PARAM:
            *pstrType = "Command";
            pstrValue->clear();
            break;
        case ZTRP_FILE_PARAM:
            *pstrType = "FileName";
            *pstrValue = Quoted(value.GetString());
            break;
        default:
            *pstrType = "undefined!";
            break;
    }
}

std::string FormatParamName(const ZTR_PARAM_INFO& info) {
    std::string strName = info.pchName != nullptr ? info.pchName : "";
    if (info.pchUnit != nullptr && info.type != ZTRP_FILE_PARAM)
        strName += std::string(" (") + info.pchUnit + ")";
    return strName;
}
