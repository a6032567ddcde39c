// CDTMatrixEntry: one element of a matrix with its row and column. The light form of the base:
// it has no dispatch twin.
#pragma once

#include <string>

#include "zontara/datatypes/math.h"
#include "zontara/datatypes/simple_datatype.h"

class CDTMatrixEntry final : public CZtrSimpleDatatype<IDTMatrixEntry> {
public:
    explicit CDTMatrixEntry(const CLSID* pCLSID);

    static HRESULT CreateInstance(IUnknown** ppNewComponent, const CLSID* pCLSID) {
        return CreateObject<CDTMatrixEntry>(ppNewComponent, pCLSID);
    }

    // The kind from the init data; E_FAIL for NULL. Row, column and value stay.
    STDMETHODIMP Init(void* pInitData) override;
    // The info text only.
    STDMETHODIMP Done() override;
    // From any object with IDTMatrixEntry (E_FAIL without): its row and column, and its value
    // read by the source's own kind: a real source's double lands in all eight bytes, an integer
    // source's int in the first four.
    STDMETHODIMP CopyFrom(IZontaraDatatype* pDatatype) override;
    STDMETHODIMP Serialize(void* pStream) override;
    // Exactly sixteen bytes.
    STDMETHODIMP Unserialize(DWORD dwSize, void* pStream) override;
    STDMETHODIMP GetInfoStr(unsigned char** ppchInfo) override;
    STDMETHODIMP GetInitData(void** ppInitData) override;
    STDMETHODIMP GetInitDataSize(DWORD* pdwSize) override;
    STDMETHODIMP GetSerializedSize(DWORD* pdwSize) override;

    STDMETHODIMP_(void) SetEntryRow(int iRow) override;
    STDMETHODIMP_(void) SetEntryCol(int iCol) override;
    STDMETHODIMP_(void) SetDoubleEntryValue(double dEntry) override;
    STDMETHODIMP_(void) SetIntEntryValue(int iEntry) override;
    STDMETHODIMP_(char) IsFloatEntry() override;
    STDMETHODIMP_(int) GetEntryRow() override;
    STDMETHODIMP_(int) GetEntryCol() override;
    STDMETHODIMP_(double) GetDoubleEntryValue() override;
    STDMETHODIMP_(int) GetIntEntryValue() override;

private:
    static constexpr DWORD kInitDataSize = 4;
    static constexpr DWORD kSerializedSize = 16;

    std::string m_csInfoStr;
    ZTR_MATRIXENTRY_INIT_DATA initData{};
    // initData as GetInitData hands it out: its little-endian record.
    BYTE m_abInitData[kInitDataSize] = {};
    int m_iRow = 0;
    int m_iCol = 0;
    QWORD m_value = 0;
};
