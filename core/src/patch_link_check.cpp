// Whether an output may be linked to an input or to a parameter pin, from the block information
// of the two instances and the catalog's datatypes.
#include "platform/guid.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/patch_data.h"

namespace {

// The class a typeless output serves through its in-place input; CLSID_NULL when it has none.
bool InPlaceInputClass(const CBlockInstance& producer, const ZTR_OUTPUT_INFO& output,
                       CLSID* pclsid) {
    const ZTR_INPUT_INFO* pInput = producer.GetInputInfo(output.iInPlaceNdx);
    if (pInput == nullptr)
        return false;
    *pclsid = pInput->clsidDataType;
    return true;
}

BOOL CheckOutputToInput(const CBlockInstance& producer, const ZTR_OUTPUT_INFO& output,
                        const ZTR_INPUT_INFO& input) {
    if (IsEqualGUID(input.clsidDataType, CLSID_NULL))
        return TRUE;
    if (!IsEqualGUID(output.clsidDataType, CLSID_NULL))
        return IsEqualGUID(output.clsidDataType, input.clsidDataType);
    if (output.iAnyNdx >= 0 || output.iInPlaceNdx < 0)
        return TRUE;
    CLSID clsidInPlace;
    return InPlaceInputClass(producer, output, &clsidInPlace) &&
           IsEqualGUID(clsidInPlace, input.clsidDataType);
}

BOOL CheckOutputToParam(const CBlockInstance& producer, const ZTR_OUTPUT_INFO& output,
                        const ZTR_PARAM_INFO& param) {
    if ((param.dwFlags & ZTRP_RUNTIME_FLAG) == 0)
        return FALSE;
    CLSID clsid = output.clsidDataType;
    if (IsEqualGUID(clsid, CLSID_NULL)) {
        if (output.iAnyNdx >= 0)
            return TRUE;
        if (output.iInPlaceNdx < 0 || !InPlaceInputClass(producer, output, &clsid))
            return FALSE;
    }
    CDatatypeType* pDatatype = producer.FindDatatype(clsid);
    return pDatatype != nullptr && pDatatype->CanConvertTo(ParamTypeToCast(param.type));
}

}  // namespace

BOOL CPatchData::CheckLinkCompatibility(CBlockInstance* pProducer, int nOutput,
                                        CBlockInstance* pConsumer, int nIndex, int nKind) const {
    const ZTR_OUTPUT_INFO* pOutput =
        pProducer != nullptr ? pProducer->GetOutputInfo(nOutput) : nullptr;
    if (pOutput == nullptr || pConsumer == nullptr)
        return FALSE;
    if (nKind == LINK_TO_PARAM) {
        const ZTR_PARAM_INFO* pParam = pConsumer->GetParamInfo(nIndex);
        return pParam != nullptr && CheckOutputToParam(*pProducer, *pOutput, *pParam);
    }
    const ZTR_INPUT_INFO* pInput = pConsumer->GetInputInfo(nIndex);
    return pInput != nullptr && CheckOutputToInput(*pProducer, *pOutput, *pInput);
}
