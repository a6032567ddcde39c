#include "dt_periodic_clock.h"

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <span>

#include "zontara/datatypes/le_codec.h"

// GetInitData hands out the record itself, and whoever stores init data (a recording, a stream)
// copies those bytes: they are the little-endian form only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr const char kUninitializedText[] = "Uninitialized";

using Twin = ztr::DispTable<CDTPeriodicClock>;

std::span<const Twin::Member> TwinMembers() {
    static constexpr Twin::Member kMembers[] = {
        Twin::Get<&CDTPeriodicClock::get_Period>("Period", ztr::datatype::kDispIdFirstTyped),
    };
    return kMembers;
}

}  // namespace

CDTPeriodicClock::CDTPeriodicClock(const CLSID* pCLSID)
    : CZtrDatatype(pCLSID, IID_IDTPeriodicClock, IID_IDTPeriodicClockDisp) {
    SetInfo(kUninitializedText);
}

void CDTPeriodicClock::SetInfo(const char* text) {
    std::snprintf(m_csInfoStr.data(), m_csInfoStr.size(), "%s", text);
}

STDMETHODIMP CDTPeriodicClock::Init(void* pInitData) {
    if (pInitData == nullptr)
        return E_FAIL;
    initData.m_uPeriod = ztr::le::LoadU64(static_cast<const BYTE*>(pInitData));
    std::snprintf(m_csInfoStr.data(), m_csInfoStr.size(), "Period: %" PRIu64 " microsecs",
                  static_cast<std::uint64_t>(initData.m_uPeriod));
    return S_OK;
}

STDMETHODIMP CDTPeriodicClock::Done() {
    SetInfo(kUninitializedText);
    return S_OK;
}

STDMETHODIMP CDTPeriodicClock::ConvertTo(ZTR_PARAM_CAST eParamCast, ZTR_PARAM_VALUE* pValue) {
    switch (eParamCast) {
        case ZTRP_INTEGER_CAST:
            if (pValue != nullptr) {
                pValue->castType = ZTRP_INTEGER_CAST;
                pValue->value.i = static_cast<int>(static_cast<DWORD>(initData.m_uPeriod));
            }
            return S_OK;
        case ZTRP_DOUBLE_CAST:
            if (pValue != nullptr) {
                pValue->castType = ZTRP_DOUBLE_CAST;
                pValue->value.d = static_cast<double>(initData.m_uPeriod);
            }
            return S_OK;
        default:
            return E_FAIL;
    }
}

STDMETHODIMP CDTPeriodicClock::Serialize(void*) {
    return S_OK;
}

STDMETHODIMP CDTPeriodicClock::Unserialize(DWORD dwSize, void*) {
    return dwSize == 0 ? S_OK : E_FAIL;
}

STDMETHODIMP CDTPeriodicClock::GetInfoStr(unsigned char** ppchInfo) {
    if (ppchInfo == nullptr)
        return E_POINTER;
    *ppchInfo = reinterpret_cast<unsigned char*>(m_csInfoStr.data());
    return S_OK;
}

STDMETHODIMP CDTPeriodicClock::GetInitData(void** ppInitData) {
    if (ppInitData == nullptr)
        return E_POINTER;
    *ppInitData = &initData;
    return S_OK;
}

STDMETHODIMP CDTPeriodicClock::GetInitDataSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    *pdwSize = sizeof initData;
    return S_OK;
}

STDMETHODIMP CDTPeriodicClock::GetSerializedSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    *pdwSize = 0;
    return S_OK;
}

STDMETHODIMP_(ULONGLONG) CDTPeriodicClock::GetPeriod() {
    return initData.m_uPeriod;
}

STDMETHODIMP CDTPeriodicClock::get_Period(CY* pValue) {
    if (pValue == nullptr)
        return E_POINTER;
    pValue->int64 = static_cast<LONGLONG>(initData.m_uPeriod);
    return S_OK;
}

HRESULT CDTPeriodicClock::TwinGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) {
    return Twin::GetIDsOfNames(TwinMembers(), IID_NULL, rgszNames, cNames, rgDispId);
}

HRESULT CDTPeriodicClock::TwinInvoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                                     VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
    return Twin::Invoke(TwinMembers(), *this, dispIdMember, IID_NULL, wFlags, pDispParams,
                        pVarResult, pExcepInfo, puArgErr);
}
