// CDTPeriodicClock: the periodic clock. It carries no value; its period comes with its init data
// and travels only with it, so copying and the (empty) serialised form leave the period alone.
#pragma once

#include <array>

#include "platform/automation.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/datatype_base.h"

class CDTPeriodicClock final : public CZtrDatatype<IDTPeriodicClock, IDTPeriodicClockDisp> {
public:
    explicit CDTPeriodicClock(const CLSID* pCLSID);

    static HRESULT CreateInstance(IUnknown** ppNewComponent, const CLSID* pCLSID) {
        return CreateObject<CDTPeriodicClock>(ppNewComponent, pCLSID);
    }

    // The period becomes the init data's; E_FAIL (nothing changed) for NULL.
    STDMETHODIMP Init(void* pInitData) override;
    // The info text only: the period stays.
    STDMETHODIMP Done() override;
    // The integer cast gives the low 32 bits of the period, the double cast all of it.
    STDMETHODIMP ConvertTo(ZTR_PARAM_CAST eParamCast, ZTR_PARAM_VALUE* pValue) override;
    // CopyFrom is the base's: another clock's empty serialised form changes nothing, and anything
    // that is not a clock is refused.
    STDMETHODIMP Serialize(void* pStream) override;
    // Only the empty form (size 0) is a clock's.
    STDMETHODIMP Unserialize(DWORD dwSize, void* pStream) override;
    STDMETHODIMP GetInfoStr(unsigned char** ppchInfo) override;
    STDMETHODIMP GetInitData(void** ppInitData) override;
    STDMETHODIMP GetInitDataSize(DWORD* pdwSize) override;
    STDMETHODIMP GetSerializedSize(DWORD* pdwSize) override;

    STDMETHODIMP_(ULONGLONG) GetPeriod() override;

    STDMETHODIMP get_Period(CY* pValue) override;

protected:
    HRESULT TwinGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) override;
    HRESULT TwinInvoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                       VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    void SetInfo(const char* text);

    // Long enough for "Period: " with the largest period; filled without allocating.
    std::array<char, 48> m_csInfoStr{};
    ZTR_PERIODICCLOCK_INIT_DATA initData{};
};
