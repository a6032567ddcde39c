#include "dt_matrix_entry.h"

#include "math_texts.h"
#include "value_bits.h"
#include "zontara/datatypes/le_codec.h"

using namespace ztr::math;

CDTMatrixEntry::CDTMatrixEntry(const CLSID* pCLSID)
    : CZtrSimpleDatatype(pCLSID, IID_IDTMatrixEntry), m_csInfoStr(kUninitializedText) {}

STDMETHODIMP CDTMatrixEntry::Init(void* pInitData) {
    if (pInitData == nullptr)
        return E_FAIL;
    const LONG isFloat = ztr::le::LoadI32(static_cast<const BYTE*>(pInitData));
    if (!AssignText(m_csInfoStr, isFloat != 0 ? kRealEntryText : kIntegerEntryText))
        return E_OUTOFMEMORY;
    initData.bIsFloat = isFloat;
    ztr::le::StoreI32(m_abInitData, isFloat);
    return S_OK;
}

STDMETHODIMP CDTMatrixEntry::Done() {
    m_csInfoStr = kUninitializedText;
    return S_OK;
}

STDMETHODIMP CDTMatrixEntry::CopyFrom(IZontaraDatatype* pDatatype) {
    if (pDatatype == nullptr)
        return E_POINTER;
    IDTMatrixEntry* source = nullptr;
    if (FAILED(pDatatype->QueryInterface(IID_IDTMatrixEntry, reinterpret_cast<void**>(&source))))
        return E_FAIL;
    m_iRow = source->GetEntryRow();
    m_iCol = source->GetEntryCol();
    if (source->IsFloatEntry())
        m_value = DoubleBits(source->GetDoubleEntryValue());
    else
        m_value = WithLowInt(m_value, source->GetIntEntryValue());
    source->Release();
    return S_OK;
}

STDMETHODIMP CDTMatrixEntry::Serialize(void* pStream) {
    if (pStream == nullptr)
        return E_POINTER;
    BYTE* out = static_cast<BYTE*>(pStream);
    ztr::le::StoreI32(out, m_iRow);
    ztr::le::StoreI32(out + 4, m_iCol);
    ztr::le::StoreU64(out + 8, m_value);
    return S_OK;
}

STDMETHODIMP CDTMatrixEntry::Unserialize(DWORD dwSize, void* pStream) {
    if (dwSize != kSerializedSize)
        return E_FAIL;
    if (pStream == nullptr)
        return E_POINTER;
    const BYTE* in = static_cast<const BYTE*>(pStream);
    m_iRow = ztr::le::LoadI32(in);
    m_iCol = ztr::le::LoadI32(in + 4);
    m_value = ztr::le::LoadU64(in + 8);
    return S_OK;
}

STDMETHODIMP CDTMatrixEntry::GetInfoStr(unsigned char** ppchInfo) {
    return ztr::datatype::HandOutText(m_csInfoStr, ppchInfo);
}

STDMETHODIMP CDTMatrixEntry::GetInitData(void** ppInitData) {
    if (ppInitData == nullptr)
        return E_POINTER;
    *ppInitData = m_abInitData;
    return S_OK;
}

STDMETHODIMP CDTMatrixEntry::GetInitDataSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    *pdwSize = kInitDataSize;
    return S_OK;
}

STDMETHODIMP CDTMatrixEntry::GetSerializedSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    *pdwSize = kSerializedSize;
    return S_OK;
}

STDMETHODIMP_(void) CDTMatrixEntry::SetEntryRow(int iRow) {
    m_iRow = iRow;
}

STDMETHODIMP_(void) CDTMatrixEntry::SetEntryCol(int iCol) {
    m_iCol = iCol;
}

STDMETHODIMP_(void) CDTMatrixEntry::SetDoubleEntryValue(double dEntry) {
    m_value = DoubleBits(dEntry);
}

STDMETHODIMP_(void) CDTMatrixEntry::SetIntEntryValue(int iEntry) {
    m_value = WithLowInt(m_value, iEntry);
}

STDMETHODIMP_(char) CDTMatrixEntry::IsFloatEntry() {
    return static_cast<char>(initData.bIsFloat & 0xFF);
}

STDMETHODIMP_(int) CDTMatrixEntry::GetEntryRow() {
    return m_iRow;
}

STDMETHODIMP_(int) CDTMatrixEntry::GetEntryCol() {
    return m_iCol;
}

STDMETHODIMP_(double) CDTMatrixEntry::GetDoubleEntryValue() {
    return AsDouble(m_value);
}

STDMETHODIMP_(int) CDTMatrixEntry::GetIntEntryValue() {
    return LowInt(m_value);
}
