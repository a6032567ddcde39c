// CDTString: a text of 8-bit characters. No init data; the serialised form is the characters
// without a terminator, so the text may hold any bytes (a zero inside it included).
#pragma once

#include <string>

#include "platform/automation.h"
#include "zontara/datatypes/datatype_base.h"
#include "zontara/datatypes/generic.h"

class CDTString final : public CZtrDatatype<IDTString, IDTStringDisp> {
public:
    explicit CDTString(const CLSID* pCLSID);

    static HRESULT CreateInstance(IUnknown** ppNewComponent, const CLSID* pCLSID) {
        return CreateObject<CDTString>(ppNewComponent, pCLSID);
    }

    // Init and Done change the info text only; the text stays.
    STDMETHODIMP Init(void* pInitData) override;
    STDMETHODIMP Done() override;
    // The string cast only: value.pch points at the object's own text (borrowed).
    STDMETHODIMP ConvertTo(ZTR_PARAM_CAST eParamCast, ZTR_PARAM_VALUE* pValue) override;
    // The string cast only: the text becomes a copy of value.pch (NULL: empty).
    STDMETHODIMP ConvertFrom(ZTR_PARAM_VALUE* pValue) override;
    STDMETHODIMP Serialize(void* pStream) override;
    // The text becomes the dwSize bytes at pStream.
    STDMETHODIMP Unserialize(DWORD dwSize, void* pStream) override;
    STDMETHODIMP GetInfoStr(unsigned char** ppchInfo) override;
    STDMETHODIMP GetSerializedSize(DWORD* pdwSize) override;

    STDMETHODIMP_(unsigned char*) GetValue() override;
    STDMETHODIMP_(void) SetValue(unsigned char* szValue) override;
    STDMETHODIMP_(int) GetLength() override;
    STDMETHODIMP_(void) CopyValue(unsigned char* szBuffer, int iBufferLength) override;

    STDMETHODIMP get_value(BSTR* pValue) override;

protected:
    HRESULT TwinGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) override;
    HRESULT TwinInvoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                       VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    // Replaces the text; false (text unchanged) when out of memory.
    bool Assign(const char* text, std::size_t length);

    std::string m_csInfoStr;
    std::string m_csValue;
};
