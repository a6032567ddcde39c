// CZtrBlock's information builders for the input, output and parameter tables.
#include <climits>
#include <cmath>
#include <string_view>

#include "info_records.h"
#include "zontara/sdk/assertion.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/sdk_startup.h"

using ztr::sdk::CountToHold;
using ztr::sdk::ReplaceText;

#define ZTR_PARAM_ID_TEXT(name) \
    name "called with an invalid param ID. ID must be >= 0 and < number of parameters."
#define ZTR_INPUT_ID_TEXT(name) \
    name "called with an invalid input ID. ID must be >= 0 and < number of inputs."
#define ZTR_OUTPUT_ID_TEXT(name) \
    name "called with an invalid output ID. ID must be >= 0 and < number of outputs."

namespace {

constexpr char kSetInputInfoId[] = "SetInputInfo called with an invalid ID. ID must be >= 0.";
constexpr char kSetOutputInfoId[] = "SetOutputInfo called with an invalid ID. ID must be >= 0.";
constexpr char kSetParamInfoId[] = "SetParamInfo called with an invalid ID. ID must be >= 0.";
constexpr char kSetNumComboItemsId[] =
    "SetNumComboItems called with an invalid number of items. ID must be >= 0.";
constexpr char kSetComboItemLabelId[] =
    "SetComboItemLabel called with an invalid param ID. ID must be >= 0.";

// Registry-form texts are at most 64 characters; anything that is not a braced id leaves the id
// all zero.
GUID GuidFromText(LPCSTR text) {
    GUID guid = GUID_NULL;
    if (text != nullptr) {
        const std::string_view view(text);
        if (view.size() <= 64) {
            ztr::GuidFromString(view, &guid);
        }
    }
    return guid;
}

// A double truncated toward zero, held inside the int range (a NaN reads as 0).
int TruncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

}  // namespace

// ---- Table sizes -----------------------------------------------------------------------------

void CZtrBlock::SetNumInputs(int n) {
    ZtrSdkEntryCheck();
    ztr::sdk::ResizeInputs(&m_BlockInfo.pInput, &m_BlockInfo.iNumInputs, n);
}

void CZtrBlock::SetNumOutputs(int n) {
    ZtrSdkEntryCheck();
    ztr::sdk::ResizeOutputs(&m_BlockInfo.pOutput, &m_BlockInfo.iNumOutputs, n);
}

void CZtrBlock::SetNumParams(int n) {
    ZtrSdkEntryCheck();
    ztr::sdk::ResizeParams(&m_BlockInfo.pParam, &m_BlockInfo.iNumParams, n);
}

int CZtrBlock::GetNumInputs() {
    ZtrSdkEntryCheck();
    return m_BlockInfo.iNumInputs;
}

int CZtrBlock::GetNumOutputs() {
    ZtrSdkEntryCheck();
    return m_BlockInfo.iNumOutputs;
}

int CZtrBlock::GetNumParams() {
    ZtrSdkEntryCheck();
    return m_BlockInfo.iNumParams;
}

bool CZtrBlock::GrowInputs(int ID) {
    int needed = 0;
    return CountToHold(ID, m_BlockInfo.iNumInputs, &needed) &&
           ztr::sdk::ResizeInputs(&m_BlockInfo.pInput, &m_BlockInfo.iNumInputs, needed);
}

bool CZtrBlock::GrowOutputs(int ID) {
    int needed = 0;
    return CountToHold(ID, m_BlockInfo.iNumOutputs, &needed) &&
           ztr::sdk::ResizeOutputs(&m_BlockInfo.pOutput, &m_BlockInfo.iNumOutputs, needed);
}

bool CZtrBlock::GrowParams(int ID) {
    int needed = 0;
    return CountToHold(ID, m_BlockInfo.iNumParams, &needed) &&
           ztr::sdk::ResizeParams(&m_BlockInfo.pParam, &m_BlockInfo.iNumParams, needed);
}

// ---- Pins --------------------------------------------------------------------------------------

void CZtrBlock::SetInputInfo(int ID, LPCSTR name, LPCSTR clsid, LPCSTR iid, DWORD dwFlags) {
    ZtrSdkEntryCheck();
    SetInputInfo(ID, name, GuidFromText(clsid), GuidFromText(iid), dwFlags);
}

void CZtrBlock::SetInputInfo(int ID, LPCSTR name, CLSID clsid, IID iid, DWORD dwFlags) {
    ZtrSdkEntryCheck();
    if (!ZTR_BLOCK_CHECK(ID >= 0, kSetInputInfoId) || !GrowInputs(ID)) {
        return;
    }
    ZTR_INPUT_INFO& input = m_BlockInfo.pInput[ID];
    input.clsidDataType = clsid;
    input.iidDataType = iid;
    input.dwFlags = dwFlags;
    ReplaceText(&input.pchName, name);
}

void CZtrBlock::SetOutputInfo(int ID, LPCSTR name, LPCSTR clsid, LPCSTR iid, int iInPlaceNdx,
                              int iAnyNdx) {
    ZtrSdkEntryCheck();
    SetOutputInfo(ID, name, GuidFromText(clsid), GuidFromText(iid), iInPlaceNdx, iAnyNdx);
}

void CZtrBlock::SetOutputInfo(int ID, LPCSTR name, CLSID clsid, IID iid, int iInPlaceNdx,
                              int iAnyNdx) {
    ZtrSdkEntryCheck();
    if (!ZTR_BLOCK_CHECK(ID >= 0, kSetOutputInfoId) || !GrowOutputs(ID)) {
        return;
    }
    ZTR_OUTPUT_INFO& output = m_BlockInfo.pOutput[ID];
    output.clsidDataType = clsid;
    output.iidDataType = iid;
    output.iInPlaceNdx = iInPlaceNdx;
    output.iAnyNdx = iAnyNdx;
    ReplaceText(&output.pchName, name);
}

void CZtrBlock::SetInputLabel(int ID, LPCSTR label) {
    ZtrSdkEntryCheck();
    if (ZTR_BLOCK_CHECK(0 <= ID && ID < m_BlockInfo.iNumInputs,
                        ZTR_INPUT_ID_TEXT("SetInputLabel"))) {
        ReplaceText(&m_BlockInfo.pInput[ID].pchName, label);
    }
}

LPCSTR CZtrBlock::GetInputLabel(int ID) {
    ZtrSdkEntryCheck();
    if (ZTR_BLOCK_CHECK(0 <= ID && ID < m_BlockInfo.iNumInputs,
                        ZTR_INPUT_ID_TEXT("GetInputLabel"))) {
        return m_BlockInfo.pInput[ID].pchName;
    }
    return nullptr;
}

void CZtrBlock::SetOutputLabel(int ID, LPCSTR label) {
    ZtrSdkEntryCheck();
    if (ZTR_BLOCK_CHECK(0 <= ID && ID < m_BlockInfo.iNumOutputs,
                        ZTR_OUTPUT_ID_TEXT("SetOutputLabel"))) {
        ReplaceText(&m_BlockInfo.pOutput[ID].pchName, label);
    }
}

LPCSTR CZtrBlock::GetOutputLabel(int ID) {
    ZtrSdkEntryCheck();
    if (ZTR_BLOCK_CHECK(0 <= ID && ID < m_BlockInfo.iNumOutputs,
                        ZTR_OUTPUT_ID_TEXT("GetOutputLabel"))) {
        return m_BlockInfo.pOutput[ID].pchName;
    }
    return nullptr;
}

// ---- Parameters --------------------------------------------------------------------------------

ZTR_PARAM_INFO* CZtrBlock::ParamRecord(int ID, LPCSTR text) {
    if (ZTR_BLOCK_CHECK(0 <= ID && ID < m_BlockInfo.iNumParams, text)) {
        return &m_BlockInfo.pParam[ID];
    }
    return nullptr;
}

void CZtrBlock::SetParamInfo(int ID, LPCSTR name, LPCSTR unit, ZTR_PARAM_TYPE type, DWORD dwFlags) {
    ZtrSdkEntryCheck();
    if (!ZTR_BLOCK_CHECK(ID >= 0, kSetParamInfoId) || !GrowParams(ID)) {
        return;
    }
    ZTR_PARAM_INFO& param = m_BlockInfo.pParam[ID];
    // A re-declared parameter starts again: no options, no bounds.
    ztr::sdk::ClearParam(&param);
    param.type = type;
    param.pchName = ztr::sdk::CopyText(name);
    param.pchUnit = ztr::sdk::CopyText(unit);
    param.dwFlags = dwFlags;
}

void CZtrBlock::SetNumComboItems(int ID, int n) {
    ZtrSdkEntryCheck();
    // Past the parameter table there is no record to hold the options.
    if (ZTR_PARAM_INFO* param = ParamRecord(ID, kSetNumComboItemsId)) {
        ztr::sdk::ResizeOptions(&param->pOptions, &param->iNumOptions, n);
    }
}

void CZtrBlock::SetComboItemLabel(int ID, int index, LPCSTR label) {
    ZtrSdkEntryCheck();
    ZTR_PARAM_INFO* param = ParamRecord(ID, kSetComboItemLabelId);
    int needed = 0;
    if (param == nullptr || !CountToHold(index, param->iNumOptions, &needed) ||
        !ztr::sdk::ResizeOptions(&param->pOptions, &param->iNumOptions, needed)) {
        return;
    }
    ReplaceText(&param->pOptions[index], label);
}

int CZtrBlock::GetNumComboItems(int ID) {
    ZtrSdkEntryCheck();
    const ZTR_PARAM_INFO* param = ParamRecord(ID, ZTR_PARAM_ID_TEXT("GetNumComboItems"));
    return param != nullptr ? param->iNumOptions : 0;
}

LPCSTR CZtrBlock::GetComboItemLabel(int ID, int index) {
    ZtrSdkEntryCheck();
    const ZTR_PARAM_INFO* param = ParamRecord(ID, ZTR_PARAM_ID_TEXT("GetComboItemLabel"));
    if (param == nullptr || index < 0 || index >= param->iNumOptions) {
        return nullptr;
    }
    return param->pOptions[index];
}

void CZtrBlock::SetIntegerMin(int ID, int iMin) {
    ZtrSdkEntryCheck();
    if (ZTR_PARAM_INFO* param = ParamRecord(ID, ZTR_PARAM_ID_TEXT("SetIntegerMin"))) {
        param->dMin = iMin;
    }
}

void CZtrBlock::SetIntegerMax(int ID, int iMax) {
    ZtrSdkEntryCheck();
    if (ZTR_PARAM_INFO* param = ParamRecord(ID, ZTR_PARAM_ID_TEXT("SetIntegerMax"))) {
        param->dMax = iMax;
    }
}

void CZtrBlock::SetDoubleMin(int ID, double dMin) {
    ZtrSdkEntryCheck();
    if (ZTR_PARAM_INFO* param = ParamRecord(ID, ZTR_PARAM_ID_TEXT("SetDoubleMin"))) {
        param->dMin = dMin;
    }
}

void CZtrBlock::SetDoubleMax(int ID, double dMax) {
    ZtrSdkEntryCheck();
    if (ZTR_PARAM_INFO* param = ParamRecord(ID, ZTR_PARAM_ID_TEXT("SetDoubleMax"))) {
        param->dMax = dMax;
    }
}

int CZtrBlock::GetIntegerMin(int ID) {
    ZtrSdkEntryCheck();
    const ZTR_PARAM_INFO* param = ParamRecord(ID, ZTR_PARAM_ID_TEXT("GetIntegerMin"));
    return param != nullptr ? TruncateToInt(param->dMin) : 0;
}

int CZtrBlock::GetIntegerMax(int ID) {
    ZtrSdkEntryCheck();
    const ZTR_PARAM_INFO* param = ParamRecord(ID, ZTR_PARAM_ID_TEXT("GetIntegerMax"));
    return param != nullptr ? TruncateToInt(param->dMax) : 0;
}

double CZtrBlock::GetDoubleMin(int ID) {
    ZtrSdkEntryCheck();
    const ZTR_PARAM_INFO* param = ParamRecord(ID, ZTR_PARAM_ID_TEXT("GetDoubleMin"));
    return param != nullptr ? param->dMin : 0.0;
}

double CZtrBlock::GetDoubleMax(int ID) {
    ZtrSdkEntryCheck();
    const ZTR_PARAM_INFO* param = ParamRecord(ID, ZTR_PARAM_ID_TEXT("GetDoubleMax"));
    return param != nullptr ? param->dMax : 0.0;
}

DWORD CZtrBlock::GetParamFlags(int ID) {
    ZtrSdkEntryCheck();
    const ZTR_PARAM_INFO* param = ParamRecord(ID, ZTR_PARAM_ID_TEXT("GetParamFlags"));
    return param != nullptr ? param->dwFlags : 0;
}

void CZtrBlock::SetParamFlags(int ID, DWORD dwFlags) {
    ZtrSdkEntryCheck();
    if (ZTR_PARAM_INFO* param = ParamRecord(ID, ZTR_PARAM_ID_TEXT("SetParamFlags"))) {
        param->dwFlags = dwFlags;
    }
}

void CZtrBlock::SetParamLabel(int ID, LPCSTR label) {
    ZtrSdkEntryCheck();
    if (ZTR_PARAM_INFO* param = ParamRecord(ID, ZTR_PARAM_ID_TEXT("SetParamLabel"))) {
        ReplaceText(&param->pchName, label);
    }
}

void CZtrBlock::SetParamUnit(int ID, LPCSTR unit) {
    ZtrSdkEntryCheck();
    if (ZTR_PARAM_INFO* param = ParamRecord(ID, ZTR_PARAM_ID_TEXT("SetParamUnit"))) {
        ReplaceText(&param->pchUnit, unit);
    }
}

LPCSTR CZtrBlock::GetParamLabel(int ID) {
    ZtrSdkEntryCheck();
    const ZTR_PARAM_INFO* param = ParamRecord(ID, ZTR_PARAM_ID_TEXT("GetParamLabel"));
    return param != nullptr ? param->pchName : nullptr;
}

LPCSTR CZtrBlock::GetParamUnit(int ID) {
    ZtrSdkEntryCheck();
    const ZTR_PARAM_INFO* param = ParamRecord(ID, ZTR_PARAM_ID_TEXT("GetParamUnit"));
    return param != nullptr ? param->pchUnit : nullptr;
}
