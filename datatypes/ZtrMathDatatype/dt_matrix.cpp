#include "dt_matrix.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <span>

#include "element_codec.h"
#include "math_texts.h"
#include "zontara/datatypes/le_codec.h"

using namespace ztr::math;

namespace {

using Twin = ztr::DispTable<CDTMatrix>;

std::span<const Twin::Member> TwinMembers() {
    constexpr DISPID first = ztr::datatype::kDispIdFirstTyped;
    static constexpr Twin::Member kMembers[] = {
        Twin::Get<&CDTMatrix::get_value>("value", first),
        Twin::Get<&CDTMatrix::get_Valid>("Valid", first + 1),
        Twin::Get<&CDTMatrix::get_Rows>("Rows", first + 2),
        Twin::Get<&CDTMatrix::get_Cols>("Cols", first + 3),
    };
    return kMembers;
}

// The serialised size counts in a DWORD: no buffer may be larger.
constexpr unsigned long long kMaxBufferSize = 0xFFFFFFFFULL;

}  // namespace

CDTMatrix::CDTMatrix(const CLSID* pCLSID)
    : CZtrDatatype(pCLSID, IID_IDTMatrix, IID_IDTMatrixDisp), m_csInfoStr(kUninitializedText) {}

STDMETHODIMP CDTMatrix::Init(void* pInitData) {
    ZTR_MATRIX_INIT_DATA shape = {FALSE, 1, 1};
    if (pInitData != nullptr) {
        const BYTE* record = static_cast<const BYTE*>(pInitData);
        shape.bIsFloat = ztr::le::LoadI32(record);
        shape.nRow = ztr::le::LoadI32(record + 4);
        shape.nCol = ztr::le::LoadI32(record + 8);
    }
    if (shape.nRow < 0 || shape.nCol < 0)
        return E_FAIL;
    const unsigned long long bytes = static_cast<unsigned long long>(shape.nRow) *
                                     static_cast<unsigned long long>(shape.nCol) *
                                     (shape.bIsFloat != 0 ? sizeof(double) : sizeof(int));
    if (bytes > kMaxBufferSize)
        return E_FAIL;

    // Everything that can fail comes before the matrix changes; the info text, assigned last of
    // those, is left as it was when its own assignment fails.
    std::unique_ptr<std::byte[]> buffer(new (std::nothrow) std::byte[bytes]());
    if (!buffer)
        return E_OUTOFMEMORY;
    char info[64];
    const int length = std::snprintf(info, sizeof info, kMatrixSizeFormat, shape.nCol, shape.nRow);
    std::snprintf(info + length, sizeof info - length, "%s",
                  shape.bIsFloat != 0 ? kRealMatrixText : kIntegerMatrixText);
    if (!AssignText(m_csInfoStr, info))
        return E_OUTOFMEMORY;

    initData = shape;
    ztr::le::StoreI32(m_abInitData, shape.bIsFloat);
    ztr::le::StoreI32(m_abInitData + 4, shape.nRow);
    ztr::le::StoreI32(m_abInitData + 8, shape.nCol);
    m_pData = std::move(buffer);
    m_cbData = static_cast<std::size_t>(bytes);
    m_bValid = TRUE;
    return S_OK;
}

STDMETHODIMP CDTMatrix::Done() {
    m_csInfoStr = kUninitializedText;
    m_bValid = FALSE;
    m_pData.reset();
    m_cbData = 0;
    return S_OK;
}

STDMETHODIMP CDTMatrix::CopyFrom(IZontaraDatatype* pDatatype) {
    if (pDatatype == nullptr)
        return E_POINTER;
    IDTMatrix* source = nullptr;
    if (FAILED(pDatatype->QueryInterface(IID_IDTMatrix, reinterpret_cast<void**>(&source))))
        return E_FAIL;
    // The engine copies between matrices built from equal init data; anything else would read or
    // write past one of the buffers.
    HRESULT hr = E_FAIL;
    DWORD initDataSize = 0;
    void* initDataOfSource = nullptr;
    if (SUCCEEDED(source->GetInitDataSize(&initDataSize)) && initDataSize == kInitDataSize &&
        SUCCEEDED(source->GetInitData(&initDataOfSource)) && initDataOfSource != nullptr) {
        const BYTE* record = static_cast<const BYTE*>(initDataOfSource);
        const bool sameShape = (ztr::le::LoadI32(record) != 0) == IsFloat() &&
                               ztr::le::LoadI32(record + 4) == initData.nRow &&
                               ztr::le::LoadI32(record + 8) == initData.nCol;
        DWORD size = 0;
        double* elements = nullptr;
        if (sameShape && m_pData && SUCCEEDED(source->GetSerializedSize(&size)) &&
            size == m_cbData && SUCCEEDED(source->GetDoubleMatrix(&elements)) &&
            (elements != nullptr || m_cbData == 0)) {
            if (m_cbData > 0 && elements != reinterpret_cast<double*>(m_pData.get()))
                std::memcpy(m_pData.get(), elements, m_cbData);
            hr = S_OK;
        }
    }
    source->Release();
    return hr;
}

STDMETHODIMP CDTMatrix::Serialize(void* pStream) {
    if (m_cbData == 0)
        return S_OK;
    if (pStream == nullptr)
        return E_POINTER;
    StoreElements(static_cast<BYTE*>(pStream), m_pData.get(), m_cbData, ElementSize());
    return S_OK;
}

STDMETHODIMP CDTMatrix::Unserialize(DWORD dwSize, void* pStream) {
    if (dwSize != m_cbData)
        return E_FAIL;
    if (dwSize == 0)
        return S_OK;
    if (pStream == nullptr)
        return E_POINTER;
    LoadElements(m_pData.get(), static_cast<const BYTE*>(pStream), m_cbData, ElementSize());
    return S_OK;
}

STDMETHODIMP CDTMatrix::GetInfoStr(unsigned char** ppchInfo) {
    return ztr::datatype::HandOutText(m_csInfoStr, ppchInfo);
}

STDMETHODIMP CDTMatrix::GetInitData(void** ppInitData) {
    if (ppInitData == nullptr)
        return E_POINTER;
    *ppInitData = m_abInitData;
    return S_OK;
}

STDMETHODIMP CDTMatrix::GetInitDataSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    *pdwSize = kInitDataSize;
    return S_OK;
}

STDMETHODIMP CDTMatrix::GetSerializedSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    *pdwSize = static_cast<DWORD>(m_cbData);
    return S_OK;
}

STDMETHODIMP CDTMatrix::SetValidFlag(LONG bValid) {
    m_bValid = bValid;
    return S_OK;
}

STDMETHODIMP CDTMatrix::GetValidFlag(LONG* pbValid) {
    if (pbValid == nullptr)
        return E_POINTER;
    *pbValid = m_bValid;
    return S_OK;
}

STDMETHODIMP CDTMatrix::GetFloatFlag(LONG* pbFP) {
    if (pbFP == nullptr)
        return E_POINTER;
    *pbFP = initData.bIsFloat;
    return S_OK;
}

bool CDTMatrix::Contains(LONG row, LONG col) const {
    return row >= 0 && row < initData.nRow && col >= 0 && col < initData.nCol;
}

std::size_t CDTMatrix::IndexOf(LONG row, LONG col) const {
    return static_cast<std::size_t>(col) +
           static_cast<std::size_t>(row) * static_cast<std::size_t>(initData.nCol);
}

HRESULT CDTMatrix::ElementAt(int row, int col, bool real, std::byte** element) {
    if (!Contains(row, col))
        return E_INVALIDARG;
    if (!m_pData || real != IsFloat())
        return E_FAIL;
    *element = m_pData.get() + IndexOf(row, col) * ElementSize();
    return S_OK;
}

double CDTMatrix::ElementAsReal(std::size_t index) const {
    if (IsFloat()) {
        double value;
        std::memcpy(&value, m_pData.get() + index * sizeof value, sizeof value);
        return value;
    }
    int value;
    std::memcpy(&value, m_pData.get() + index * sizeof value, sizeof value);
    return value;
}

STDMETHODIMP CDTMatrix::SetIntValue(int row, int col, int iVal) {
    std::byte* element = nullptr;
    const HRESULT hr = ElementAt(row, col, false, &element);
    if (SUCCEEDED(hr))
        std::memcpy(element, &iVal, sizeof iVal);
    return hr;
}

STDMETHODIMP CDTMatrix::SetDoubleValue(int row, int col, double dVal) {
    std::byte* element = nullptr;
    const HRESULT hr = ElementAt(row, col, true, &element);
    if (SUCCEEDED(hr))
        std::memcpy(element, &dVal, sizeof dVal);
    return hr;
}

STDMETHODIMP CDTMatrix::GetIntValue(int row, int col, int* iVal) {
    if (iVal == nullptr)
        return E_POINTER;
    std::byte* element = nullptr;
    const HRESULT hr = ElementAt(row, col, false, &element);
    if (SUCCEEDED(hr))
        std::memcpy(iVal, element, sizeof *iVal);
    return hr;
}

STDMETHODIMP CDTMatrix::GetDoubleValue(int row, int col, double* dVal) {
    if (dVal == nullptr)
        return E_POINTER;
    std::byte* element = nullptr;
    const HRESULT hr = ElementAt(row, col, true, &element);
    if (SUCCEEDED(hr))
        std::memcpy(dVal, element, sizeof *dVal);
    return hr;
}

STDMETHODIMP CDTMatrix::GetIntMatrix(int** ppData) {
    if (ppData == nullptr)
        return E_POINTER;
    *ppData = reinterpret_cast<int*>(m_pData.get());
    return S_OK;
}

STDMETHODIMP CDTMatrix::GetDoubleMatrix(double** ppData) {
    if (ppData == nullptr)
        return E_POINTER;
    *ppData = reinterpret_cast<double*>(m_pData.get());
    return S_OK;
}

HRESULT CDTMatrix::SetMatrix(const void* pData) {
    if (pData == nullptr)
        return E_POINTER;
    if (!m_pData)
        return E_FAIL;
    if (m_cbData > 0 && pData != m_pData.get())
        std::memmove(m_pData.get(), pData, m_cbData);
    m_bValid = TRUE;
    return S_OK;
}

STDMETHODIMP CDTMatrix::SetIntMatrix(int* pData) {
    return SetMatrix(pData);
}

STDMETHODIMP CDTMatrix::SetDoubleMatrix(double* pData) {
    return SetMatrix(pData);
}

STDMETHODIMP CDTMatrix::get_value(LONG row, LONG col, VARIANT* pVal) {
    if (pVal == nullptr)
        return E_POINTER;
    if (!Contains(row, col) || !m_pData)
        return E_FAIL;
    VariantInit(pVal);
    pVal->vt = VT_R8;
    pVal->dblVal = ElementAsReal(IndexOf(row, col));
    return S_OK;
}

STDMETHODIMP CDTMatrix::get_Valid(LONG* pbValid) {
    return GetValidFlag(pbValid);
}

STDMETHODIMP CDTMatrix::get_Rows(LONG* pRows) {
    if (pRows == nullptr)
        return E_POINTER;
    *pRows = initData.nRow;
    return S_OK;
}

STDMETHODIMP CDTMatrix::get_Cols(LONG* pCols) {
    if (pCols == nullptr)
        return E_POINTER;
    *pCols = initData.nCol;
    return S_OK;
}

HRESULT CDTMatrix::TwinGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) {
    return Twin::GetIDsOfNames(TwinMembers(), IID_NULL, rgszNames, cNames, rgDispId);
}

HRESULT CDTMatrix::TwinInvoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                              VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
    return Twin::Invoke(TwinMembers(), *this, dispIdMember, IID_NULL, wFlags, pDispParams,
                        pVarResult, pExcepInfo, puArgErr);
}
