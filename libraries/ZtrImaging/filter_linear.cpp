#include "filter_linear.h"

#include "media/ipl.h"
#include "operation_param.h"

using namespace ztr::imaging;

namespace {

// The library's code of a fixed filter, for a combo index of 1 or more.
IplFilter KernelOf(int filterType) {
    return static_cast<IplFilter>(filterType - 1);
}

}  // namespace

// ---- LinearFilterBlur

void CLinearFilterBlur::SetEnabled(bool value) {
    m_enabled.store(value);
    SetIcon(value ? kEnabledIcon : kDisabledIcon);
}

STDMETHODIMP CLinearFilterBlur::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    return ReadImageFormat(this, 0, &m_inputFormat) ? S_OK : E_FAIL;
}

HRESULT CLinearFilterBlur::OnExecute() {
    CIplErrorCheck check(this);
    CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_inputFormat) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    if (!m_enabled.load())
        return S_OK;
    const CNeighbourhood n = Neighbourhood();
    iplBlur(src, dst, n.columns, n.rows, n.anchorX, n.anchorY);
    return S_OK;
}

// ---- LinearFilterFixed

HRESULT CLinearFilterFixed::SetFilterType(int value) {
    return StoreOperation(m_filterType, value, kFilterCount, *this);
}

STDMETHODIMP CLinearFilterFixed::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_inputFormat))
        return E_FAIL;
    m_output.format = m_inputFormat;
    m_output.Declare(*this, 0);
    return S_OK;
}

HRESULT CLinearFilterFixed::OnExecute() {
    CIplErrorCheck check(this);
    CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    const int filterType = m_filterType.load();
    if (filterType == 0)
        iplCopy(src, dst);
    else
        iplFixedFilter(src, dst, KernelOf(filterType));
    return S_OK;
}
