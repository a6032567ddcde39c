// CDTScalar: one integer or real number with a validity flag. The init data fixes the kind; the
// value is kept as its eight serialised bytes (value_bits.h).
#pragma once

#include <memory>
#include <string>

#include "number_text.h"
#include "platform/automation.h"
#include "zontara/datatypes/datatype_base.h"
#include "zontara/datatypes/math.h"

class CDTScalar final : public CZtrDatatype<IDTScalar, IDTScalarDisp> {
public:
    explicit CDTScalar(const CLSID* pCLSID);

    static HRESULT CreateInstance(IUnknown** ppNewComponent, const CLSID* pCLSID) {
        return CreateObject<CDTScalar>(ppNewComponent, pCLSID);
    }

    // The kind from the init data (integer for NULL); the value becomes a valid 0.
    STDMETHODIMP Init(void* pInitData) override;
    // The info text only: value and flags stay.
    STDMETHODIMP Done() override;
    // From another scalar: its validity flag and its eight value bytes as they are.
    STDMETHODIMP CopyFrom(IZontaraDatatype* pDatatype) override;
    // The integer, double and string casts; the validity flag is not consulted. A string points
    // into the object (borrowed until the next string conversion).
    STDMETHODIMP ConvertTo(ZTR_PARAM_CAST eParamCast, ZTR_PARAM_VALUE* pValue) override;
    // The integer, double and string casts, converted to the scalar's kind; the value becomes
    // valid.
    STDMETHODIMP ConvertFrom(ZTR_PARAM_VALUE* pValue) override;
    STDMETHODIMP Serialize(void* pStream) override;
    // Exactly eight bytes; the validity flag stays.
    STDMETHODIMP Unserialize(DWORD dwSize, void* pStream) override;
    STDMETHODIMP GetInfoStr(unsigned char** ppchInfo) override;
    STDMETHODIMP GetInitData(void** ppInitData) override;
    STDMETHODIMP GetInitDataSize(DWORD* pdwSize) override;
    STDMETHODIMP GetSerializedSize(DWORD* pdwSize) override;

    STDMETHODIMP SetIntValue(int iVal) override;
    STDMETHODIMP SetDoubleValue(double dVal) override;
    STDMETHODIMP SetValidFlag(LONG bValid) override;
    STDMETHODIMP GetIntValue(int* piVal) override;
    STDMETHODIMP GetDoubleValue(double* pdVal) override;
    STDMETHODIMP GetValidFlag(LONG* pbValid) override;
    STDMETHODIMP GetFloatFlag(LONG* pbFP) override;

    STDMETHODIMP get_value(VARIANT* pVal) override;
    STDMETHODIMP get_Valid(LONG* pbValid) override;

protected:
    HRESULT TwinGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) override;
    HRESULT TwinInvoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                       VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    static constexpr DWORD kInitDataSize = 4;
    static constexpr DWORD kSerializedSize = 8;

    bool IsFloat() const { return initData.bIsFloat != 0; }
    // The value as the other kind needs it: a real scalar's double, an integer scalar's int.
    double AsReal() const;
    int AsInteger() const;

    BOOL m_bValid = FALSE;
    std::string m_csInfoStr;
    // The text of the last string conversion, made by the first one: most scalars never take
    // one, and the text would be most of the object.
    struct ConvertedText {
        char text[ztr::math::kNumberTextCapacity] = "";
    };
    std::unique_ptr<ConvertedText> m_pConverted;
    ZTR_SCALAR_INIT_DATA initData{};
    // initData as GetInitData hands it out: its little-endian record.
    BYTE m_abInitData[kInitDataSize] = {};
    QWORD m_value = 0;
};
