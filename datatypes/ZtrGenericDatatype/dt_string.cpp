#include "dt_string.h"

#include <cstring>
#include <new>
#include <span>

#include "generic_texts.h"

namespace {

using Twin = ztr::DispTable<CDTString>;

std::span<const Twin::Member> TwinMembers() {
    static constexpr Twin::Member kMembers[] = {
        Twin::Get<&CDTString::get_value>("value", ztr::datatype::kDispIdFirstTyped),
    };
    return kMembers;
}

}  // namespace

CDTString::CDTString(const CLSID* pCLSID)
    : CZtrDatatype(pCLSID, IID_IDTString, IID_IDTStringDisp), m_csInfoStr(kUninitializedText) {}

bool CDTString::Assign(const char* text, std::size_t length) {
    try {
        m_csValue.assign(text, length);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

STDMETHODIMP CDTString::Init(void*) {
    m_csInfoStr = kInitializedText;
    return S_OK;
}

STDMETHODIMP CDTString::Done() {
    m_csInfoStr = kUninitializedText;
    return S_OK;
}

STDMETHODIMP CDTString::ConvertTo(ZTR_PARAM_CAST eParamCast, ZTR_PARAM_VALUE* pValue) {
    if (eParamCast != ZTRP_STRING_CAST)
        return E_FAIL;
    if (pValue != nullptr) {
        pValue->castType = ZTRP_STRING_CAST;
        pValue->value.pch = m_csValue.data();
    }
    return S_OK;
}

STDMETHODIMP CDTString::ConvertFrom(ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr)
        return E_POINTER;
    if (pValue->castType != ZTRP_STRING_CAST)
        return E_FAIL;
    const char* text = pValue->value.pch;
    if (text == nullptr)
        text = "";
    return Assign(text, std::strlen(text)) ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CDTString::Serialize(void* pStream) {
    if (m_csValue.empty())
        return S_OK;
    if (pStream == nullptr)
        return E_POINTER;
    std::memcpy(pStream, m_csValue.data(), m_csValue.size());
    return S_OK;
}

STDMETHODIMP CDTString::Unserialize(DWORD dwSize, void* pStream) {
    if (dwSize == 0) {
        m_csValue.clear();
        return S_OK;
    }
    if (pStream == nullptr)
        return E_POINTER;
    return Assign(static_cast<const char*>(pStream), dwSize) ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CDTString::GetInfoStr(unsigned char** ppchInfo) {
    return ztr::datatype::HandOutText(m_csInfoStr, ppchInfo);
}

STDMETHODIMP CDTString::GetSerializedSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    *pdwSize = static_cast<DWORD>(m_csValue.size());
    return S_OK;
}

STDMETHODIMP_(unsigned char*) CDTString::GetValue() {
    return m_csValue.empty() ? nullptr : reinterpret_cast<unsigned char*>(m_csValue.data());
}

STDMETHODIMP_(void) CDTString::SetValue(unsigned char* szValue) {
    const char* text = szValue != nullptr ? reinterpret_cast<const char*>(szValue) : "";
    Assign(text, std::strlen(text));
}

STDMETHODIMP_(int) CDTString::GetLength() {
    return static_cast<int>(m_csValue.size());
}

STDMETHODIMP_(void) CDTString::CopyValue(unsigned char* szBuffer, int iBufferLength) {
    if (szBuffer == nullptr || iBufferLength <= 0)
        return;
    const std::size_t capacity = static_cast<std::size_t>(iBufferLength);
    const std::size_t copied = m_csValue.size() < capacity ? m_csValue.size() : capacity;
    std::memcpy(szBuffer, m_csValue.data(), copied);
    std::memset(szBuffer + copied, 0, capacity - copied);
}

STDMETHODIMP CDTString::get_value(BSTR* pValue) {
    if (pValue == nullptr)
        return E_POINTER;
    *pValue = ztr::BstrFromUtf8(m_csValue);
    return *pValue != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CDTString::TwinGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) {
    return Twin::GetIDsOfNames(TwinMembers(), IID_NULL, rgszNames, cNames, rgDispId);
}

HRESULT CDTString::TwinInvoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                              VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
    return Twin::Invoke(TwinMembers(), *this, dispIdMember, IID_NULL, wFlags, pDispParams,
                        pVarResult, pExcepInfo, puArgErr);
}
