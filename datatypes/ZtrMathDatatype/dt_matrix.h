// CDTMatrix: a rows x columns array of integers or reals with a validity flag. The init data
// fixes the shape and the element type; Init allocates the zero-filled element buffer, Done
// frees it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/automation.h"
#include "zontara/datatypes/datatype_base.h"
#include "zontara/datatypes/math.h"

class CDTMatrix final : public CZtrDatatype<IDTMatrix, IDTMatrixDisp> {
public:
    explicit CDTMatrix(const CLSID* pCLSID);

    static HRESULT CreateInstance(IUnknown** ppNewComponent, const CLSID* pCLSID) {
        return CreateObject<CDTMatrix>(ppNewComponent, pCLSID);
    }

    // The shape from the init data (a 1 x 1 integer matrix for NULL); a valid matrix of zeros.
    // A negative dimension, or a buffer beyond what a serialised size can count (4 GiB), fails
    // with E_FAIL; no memory for the buffer with E_OUTOFMEMORY. A failed call changes nothing.
    STDMETHODIMP Init(void* pInitData) override;
    // Frees the buffer and makes the matrix invalid; the init data stays.
    STDMETHODIMP Done() override;
    // The elements of another matrix of the same shape and element type (E_FAIL for any other
    // source, or one without elements); the validity flag is not copied.
    STDMETHODIMP CopyFrom(IZontaraDatatype* pDatatype) override;
    STDMETHODIMP Serialize(void* pStream) override;
    // Exactly GetSerializedSize bytes (E_FAIL otherwise, nothing changed).
    STDMETHODIMP Unserialize(DWORD dwSize, void* pStream) override;
    STDMETHODIMP GetInfoStr(unsigned char** ppchInfo) override;
    STDMETHODIMP GetInitData(void** ppInitData) override;
    STDMETHODIMP GetInitDataSize(DWORD* pdwSize) override;
    // The element buffer's size: 0 while there is none (before Init, after Done).
    STDMETHODIMP GetSerializedSize(DWORD* pdwSize) override;

    STDMETHODIMP SetValidFlag(LONG bValid) override;
    STDMETHODIMP GetValidFlag(LONG* pbValid) override;
    STDMETHODIMP GetFloatFlag(LONG* pbFP) override;
    STDMETHODIMP SetIntValue(int row, int col, int iVal) override;
    STDMETHODIMP SetDoubleValue(int row, int col, double dVal) override;
    STDMETHODIMP GetIntValue(int row, int col, int* iVal) override;
    STDMETHODIMP GetDoubleValue(int row, int col, double* dVal) override;
    STDMETHODIMP GetIntMatrix(int** ppData) override;
    STDMETHODIMP GetDoubleMatrix(double** ppData) override;
    STDMETHODIMP SetIntMatrix(int* pData) override;
    STDMETHODIMP SetDoubleMatrix(double* pData) override;

    STDMETHODIMP get_value(LONG row, LONG col, VARIANT* pVal) override;
    STDMETHODIMP get_Valid(LONG* pbValid) override;
    STDMETHODIMP get_Rows(LONG* pRows) override;
    STDMETHODIMP get_Cols(LONG* pCols) override;

protected:
    HRESULT TwinGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) override;
    HRESULT TwinInvoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                       VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    static constexpr DWORD kInitDataSize = 12;

    bool IsFloat() const { return initData.bIsFloat != 0; }
    std::size_t ElementSize() const { return IsFloat() ? sizeof(double) : sizeof(int); }
    bool Contains(LONG row, LONG col) const;
    // Row after row: element (row, col) is the (col + row x nCol)th.
    std::size_t IndexOf(LONG row, LONG col) const;
    // Where element (row, col) lies in the buffer, for the int (real false) or double form.
    HRESULT ElementAt(int row, int col, bool real, std::byte** element);
    double ElementAsReal(std::size_t index) const;
    // The whole buffer from pData.
    HRESULT SetMatrix(const void* pData);

    std::string m_csInfoStr;
    ZTR_MATRIX_INIT_DATA initData{};
    // initData as GetInitData hands it out: its little-endian record.
    BYTE m_abInitData[kInitDataSize] = {};
    BOOL m_bValid = FALSE;
    // nRow x nCol elements, row after row; NULL before Init and after Done.
    std::unique_ptr<std::byte[]> m_pData;
    std::size_t m_cbData = 0;
};
