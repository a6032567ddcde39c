#include "dt_scalar.h"

#include <span>

#include "math_texts.h"
#include "value_bits.h"
#include "zontara/datatypes/le_codec.h"

using namespace ztr::math;

namespace {

using Twin = ztr::DispTable<CDTScalar>;

std::span<const Twin::Member> TwinMembers() {
    static constexpr Twin::Member kMembers[] = {
        Twin::Get<&CDTScalar::get_value>("value", ztr::datatype::kDispIdFirstTyped),
        Twin::Get<&CDTScalar::get_Valid>("Valid", ztr::datatype::kDispIdFirstTyped + 1),
    };
    return kMembers;
}

}  // namespace

CDTScalar::CDTScalar(const CLSID* pCLSID)
    : CZtrDatatype(pCLSID, IID_IDTScalar, IID_IDTScalarDisp), m_csInfoStr(kUninitializedText) {}

double CDTScalar::AsReal() const {
    return IsFloat() ? AsDouble(m_value) : static_cast<double>(LowInt(m_value));
}

int CDTScalar::AsInteger() const {
    return IsFloat() ? TruncateToInt(AsDouble(m_value)) : LowInt(m_value);
}

STDMETHODIMP CDTScalar::Init(void* pInitData) {
    initData.bIsFloat =
        pInitData != nullptr ? ztr::le::LoadI32(static_cast<const BYTE*>(pInitData)) : FALSE;
    ztr::le::StoreI32(m_abInitData, initData.bIsFloat);
    m_bValid = TRUE;
    m_value = 0;  // 0 and 0.0 alike
    // Both texts fit the string's own storage: nothing is allocated.
    m_csInfoStr = IsFloat() ? kRealScalarText : kIntegerScalarText;
    return S_OK;
}

STDMETHODIMP CDTScalar::Done() {
    m_csInfoStr = kUninitializedText;
    return S_OK;
}

STDMETHODIMP CDTScalar::CopyFrom(IZontaraDatatype* pDatatype) {
    if (pDatatype == nullptr)
        return E_POINTER;
    IDTScalar* source = nullptr;
    if (FAILED(pDatatype->QueryInterface(IID_IDTScalar, reinterpret_cast<void**>(&source))))
        return E_FAIL;
    // The value bytes come through the source's serialised form, so that a source of another
    // size is refused instead of read past its end.
    DWORD size = 0;
    LONG valid = FALSE;
    BYTE bytes[kSerializedSize];
    HRESULT hr = source->GetSerializedSize(&size);
    if (SUCCEEDED(hr) && size != kSerializedSize)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = source->GetValidFlag(&valid);
    if (SUCCEEDED(hr))
        hr = source->Serialize(bytes);
    source->Release();
    if (FAILED(hr))
        return hr;
    m_bValid = valid;
    m_value = ztr::le::LoadU64(bytes);
    return S_OK;
}

STDMETHODIMP CDTScalar::ConvertTo(ZTR_PARAM_CAST eParamCast, ZTR_PARAM_VALUE* pValue) {
    switch (eParamCast) {
        case ZTRP_INTEGER_CAST:
            if (pValue != nullptr)
                pValue->value.i = AsInteger();
            break;
        case ZTRP_DOUBLE_CAST:
            if (pValue != nullptr)
                pValue->value.d = AsReal();
            break;
        case ZTRP_STRING_CAST:
            if (pValue != nullptr) {
                if (m_pConverted == nullptr)
                    m_pConverted = std::make_unique<ConvertedText>();
                if (IsFloat())
                    FormatFixed(AsDouble(m_value), m_pConverted->text);
                else
                    FormatInt(LowInt(m_value), m_pConverted->text);
                pValue->value.pch = m_pConverted->text;
            }
            break;
        default:
            return E_FAIL;
    }
    if (pValue != nullptr)
        pValue->castType = eParamCast;
    return S_OK;
}

STDMETHODIMP CDTScalar::ConvertFrom(ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr)
        return E_POINTER;
    double real = 0.0;
    int integer = 0;
    switch (pValue->castType) {
        case ZTRP_INTEGER_CAST:
            integer = pValue->value.i;
            real = integer;
            break;
        case ZTRP_DOUBLE_CAST:
            real = pValue->value.d;
            integer = TruncateToInt(real);
            break;
        case ZTRP_STRING_CAST:
            // Each kind reads the text its own way: "3.9" is 3.9 or 3.
            real = ParseDouble(pValue->value.pch);
            integer = ParseInt(pValue->value.pch);
            break;
        default:
            return E_FAIL;
    }
    m_value = IsFloat() ? DoubleBits(real) : WithLowInt(m_value, integer);
    m_bValid = TRUE;
    return S_OK;
}

STDMETHODIMP CDTScalar::Serialize(void* pStream) {
    if (pStream == nullptr)
        return E_POINTER;
    ztr::le::StoreU64(static_cast<BYTE*>(pStream), m_value);
    return S_OK;
}

STDMETHODIMP CDTScalar::Unserialize(DWORD dwSize, void* pStream) {
    if (dwSize != kSerializedSize)
        return E_FAIL;
    if (pStream == nullptr)
        return E_POINTER;
    m_value = ztr::le::LoadU64(static_cast<const BYTE*>(pStream));
    return S_OK;
}

STDMETHODIMP CDTScalar::GetInfoStr(unsigned char** ppchInfo) {
    return ztr::datatype::HandOutText(m_csInfoStr, ppchInfo);
}

STDMETHODIMP CDTScalar::GetInitData(void** ppInitData) {
    if (ppInitData == nullptr)
        return E_POINTER;
    *ppInitData = m_abInitData;
    return S_OK;
}

STDMETHODIMP CDTScalar::GetInitDataSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    *pdwSize = kInitDataSize;
    return S_OK;
}

STDMETHODIMP CDTScalar::GetSerializedSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    *pdwSize = kSerializedSize;
    return S_OK;
}

STDMETHODIMP CDTScalar::SetIntValue(int iVal) {
    m_value = WithLowInt(m_value, iVal);
    m_bValid = TRUE;
    return S_OK;
}

STDMETHODIMP CDTScalar::SetDoubleValue(double dVal) {
    m_value = DoubleBits(dVal);
    m_bValid = TRUE;
    return S_OK;
}

STDMETHODIMP CDTScalar::SetValidFlag(LONG bValid) {
    m_bValid = bValid;
    return S_OK;
}

STDMETHODIMP CDTScalar::GetIntValue(int* piVal) {
    if (piVal == nullptr)
        return E_POINTER;
    *piVal = LowInt(m_value);
    return S_OK;
}

STDMETHODIMP CDTScalar::GetDoubleValue(double* pdVal) {
    if (pdVal == nullptr)
        return E_POINTER;
    *pdVal = AsDouble(m_value);
    return S_OK;
}

STDMETHODIMP CDTScalar::GetValidFlag(LONG* pbValid) {
    if (pbValid == nullptr)
        return E_POINTER;
    *pbValid = m_bValid;
    return S_OK;
}

STDMETHODIMP CDTScalar::GetFloatFlag(LONG* pbFP) {
    if (pbFP == nullptr)
        return E_POINTER;
    *pbFP = initData.bIsFloat;
    return S_OK;
}

STDMETHODIMP CDTScalar::get_value(VARIANT* pVal) {
    if (pVal == nullptr)
        return E_POINTER;
    VariantInit(pVal);
    pVal->vt = VT_R8;
    pVal->dblVal = AsReal();
    return S_OK;
}

STDMETHODIMP CDTScalar::get_Valid(LONG* pbValid) {
    return GetValidFlag(pbValid);
}

HRESULT CDTScalar::TwinGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) {
    return Twin::GetIDsOfNames(TwinMembers(), IID_NULL, rgszNames, cNames, rgDispId);
}

HRESULT CDTScalar::TwinInvoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                              VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
    return Twin::Invoke(TwinMembers(), *this, dispIdMember, IID_NULL, wFlags, pDispParams,
                        pVarResult, pExcepInfo, puArgErr);
}
