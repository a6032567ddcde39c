#include "zontara/app/dialogs/block_info_report.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/guid.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/param_texts.h"
#include "zontara/core/param_value.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kNotRegistered = "ERROR: NOT REGISTERED";

template <typename... Args>
std::string Format(const char* pszFormat, Args... args) {
    const int nLength = std::snprintf(nullptr, 0, pszFormat, args...);
    std::string text(static_cast<size_t>(nLength > 0 ? nLength : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, pszFormat, args...);
    return text;
}

// "%.5g" in the C locale, whatever the process locale.
std::string Bound(double dValue) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, dValue, std::chars_format::general, 5);
    return std::string(buffer, result.ptr);
}

const char* Text(const char* psz) {
    return psz != nullptr ? psz : "";
}

std::string DetailedPin(int nIndex, const char* pszName, const CDatatypeType& type, REFGUID clsid,
                        REFGUID iid) {
    return Format("   %2i) %s(%s); CLSID %s; IID %s; ModulePath(\"%s\"); ", nIndex, Text(pszName),
                  type.GetName().c_str(), ztr::GuidToString(clsid).c_str(),
                  ztr::GuidToString(iid).c_str(), type.GetModulePath().c_str());
}

void AppendInputs(CBlockInstance& instance, bool bDetailed, std::string& report) {
    const ZTR_BLOCK_INFO& info = instance.GetBlockInfo();
    report += info.iNumInputs > 0 ? Format("%i Input(s):", info.iNumInputs) : "No inputs;";
    report += kCrLf;
    for (int i = 0; i < info.iNumInputs; ++i) {
        const ZTR_INPUT_INFO& pin = info.pInput[i];
        const CDatatypeType* pType = instance.FindDatatype(pin.clsidDataType);
        if (pin.clsidDataType == GUID_NULL)
            report += Format("   %2i) %s(Any);  ", i, Text(pin.pchName));
        else if (pType == nullptr)
            report += Format("   %2i) %s(%s);  ", i, Text(pin.pchName), kNotRegistered);
        else if (bDetailed)
            report += DetailedPin(i, pin.pchName, *pType, pin.clsidDataType, pin.iidDataType);
        else
            report += Format("   %2i) %s(%s);  ", i, Text(pin.pchName), pType->GetName().c_str());
        report += kCrLf;
    }
}

void AppendOutputs(CBlockInstance& instance, bool bDetailed, std::string& report) {
    const ZTR_BLOCK_INFO& info = instance.GetBlockInfo();
    report += info.iNumOutputs > 0 ? Format("%i Output(s):", info.iNumOutputs) : "No outputs;";
    report += kCrLf;
    for (int i = 0; i < info.iNumOutputs; ++i) {
        const ZTR_OUTPUT_INFO& pin = info.pOutput[i];
        if (pin.iInPlaceNdx == -1 && pin.iAnyNdx == -1) {
            const CDatatypeType* pType = instance.FindDatatype(pin.clsidDataType);
            if (pType == nullptr)
                report += Format("   %2i) %s(%s);  ", i, Text(pin.pchName), kNotRegistered);
            else if (bDetailed)
                report += DetailedPin(i, pin.pchName, *pType, pin.clsidDataType, pin.iidDataType);
            else
                report +=
                    Format("   %2i) %s(%s); ", i, Text(pin.pchName), pType->GetName().c_str());
        } else {
            std::string text;
            if (pin.iInPlaceNdx >= 0)
                text = Format("InPlaceNdx(%i)", pin.iInPlaceNdx);
            if (pin.iAnyNdx >= 0)
                text += (text.empty() ? "" : "; ") + Format("AnyNdx(%i)", pin.iAnyNdx);
            report += Format("   %2i) %s(%s);  ", i, Text(pin.pchName), text.c_str());
        }
        report += kCrLf;
    }
}

void AppendParams(CBlockInstance& instance, std::string& report) {
    const int nParams = instance.GetNumParams();
    if (nParams <= 0) {
        report += "No declared parameters;";
        return;
    }
    report += Format("%i Declared parameter(s):%s", nParams, kCrLf);
    for (int p = 0; p < nParams; ++p) {
        const ZTR_PARAM_INFO* pInfo = instance.GetParamInfo(p);
        if (pInfo == nullptr)
            continue;
        std::string strType;
        std::string strValue;
        FormatParamValue(&instance, p, &strType, &strValue);
        report += Format("  %2i) %s: %s", p, Text(pInfo->pchName), strType.c_str());
        if (pInfo->pchUnit != nullptr && pInfo->pchUnit[0] != '\0' &&
            pInfo->type != ZTRP_FILE_PARAM)
            report += Format(", Unit(%s)", pInfo->pchUnit);
        const bool bInteger = pInfo->type == ZTRP_INTEGER_PARAM;
        if (bInteger || pInfo->type == ZTRP_DOUBLE_PARAM) {
            auto bound = [&](double dBound) {
                return bInteger ? std::to_string(static_cast<long long>(std::trunc(dBound)))
                                : Bound(dBound);
            };
            if ((pInfo->dwFlags & ZTRP_HASMIN_FLAG) != 0)
                report += ", HasMin(" + bound(pInfo->dMin) + ")";
            if ((pInfo->dwFlags & ZTRP_HASMAX_FLAG) != 0)
                report += ", HasMax(" + bound(pInfo->dMax) + ")";
        }
        if (pInfo->type != ZTRP_COMMAND_PARAM && pInfo->type != ZTRP_COMBO_PARAM)
            report += ", Value = " + strValue;
        if ((pInfo->dwFlags & ZTRP_DESIGNTIME_FLAG) != 0)
            report += ", DesignTime";
        if ((pInfo->dwFlags & ZTRP_RUNTIME_FLAG) != 0)
            report += ", RunTime";
        if ((pInfo->dwFlags & ZTRP_EXPORTED_FLAG) != 0)
            report += ", ExportedByDefault";
        report += kCrLf;
        if (pInfo->type != ZTRP_COMBO_PARAM)
            continue;
        CParamValue value;
        instance.GetParam(p, &value);
        for (int k = 0; k < pInfo->iNumOptions; ++k) {
            const char* pszOption = pInfo->pOptions != nullptr ? pInfo->pOptions[k] : nullptr;
            report += Format("       %s(%i): %s", Text(pInfo->pchName), k, Text(pszOption));
            if (k == value.GetInt())
                report += ", (Current Value)";
            report += kCrLf;
        }
    }
}

}  // namespace

std::string ztr::WrapAt80(const char* pszText) {
    std::string text;
    if (pszText == nullptr)
        return text;
    int nColumn = 0;
    for (const char* p = pszText; *p != '\0'; ++p) {
        if (*p == '\n') {
            text += kCrLf;
            nColumn = 0;
        } else if (*p == ' ' && nColumn >= 80) {
            text += kCrLf;
            nColumn = 0;
        } else {
            text += *p;
            ++nColumn;
        }
    }
    return text;
}

std::string ztr::BuildBlockInfoReport(CBlockInstance& instance, bool bDetailed) {
    std::string report =
        "BlockType(" + instance.GetName() + ");  Label(" + instance.GetLabel() + ");" + kCrLf;
    const ZTR_BLOCK_INFO& info = instance.GetBlockInfo();
    const CBlockType* pType = instance.GetBlockType();
    if (bDetailed && pType != nullptr) {
        report += "CLSID" + ztr::GuidToString(pType->GetCLSID()) + ";" + kCrLf;
        report += "ModulePath(\"" + pType->GetModulePath() + "\");" + kCrLf;
        report += "Version(" + pType->GetVersion() + ");" + kCrLf;
        report += "CompanyName(" + pType->GetVendor() + ");" + kCrLf;
    }
    if (pType != nullptr && pType->HasPersonalizedName())
        report += "Default name is " + pType->GetName() + kCrLf;
    report += WrapAt80(info.pchInfo) + kCrLf;
    if ((info.dwExecutionFlags & (ZTREF_ACTIVE_EVENT | ZTREF_ACTIVE_POLLING)) != 0)
        report += std::string("Active block;") + kCrLf;
    if (bDetailed) {
        if ((info.dwGuiFlags & ZTRGF_CUSTOM_DIALOG) != 0)
            report += std::string("Has a custom dialog;") + kCrLf;
        if ((info.dwGuiFlags & ZTRGF_OWNER_DRAWN) != 0)
            report += Format("Is owner drawn (width:%i, height:%i);", info.iOwnerRectWidth,
                             info.iOwnerRectHeight) +
                      kCrLf;
    }
    AppendInputs(instance, bDetailed, report);
    AppendOutputs(instance, bDetailed, report);
    AppendParams(instance, report);
    report += kCrLf;
    return report;
}
