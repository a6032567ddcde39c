#include "man_params_extract.h"

#include <algorithm>

#include "pin_locks.h"

using namespace ztr::analysis;

HRESULT CManParamsExtract::SetItem(int item) {
    m_item.store(item);
    SetIcon(std::min(item, kManParamsItems - 1));
    return S_OK;
}

STDMETHODIMP CManParamsExtract::Init() {
    ZTR_MATRIX_INIT_DATA shape{};
    if (!ReadMatrixShape(*this, 0, &shape) || !IsManParamsShape(shape)) {
        Message(kIncorrectVector, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    ZTR_SCALAR_INIT_DATA scalar{0};
    return SUCCEEDED(SetOutputInitData(0, &scalar)) ? S_OK : E_FAIL;
}

HRESULT CManParamsExtract::OnExecute() {
    CPinLocks pins(*this);
    IDTMatrix* vector = pins.InputMatrix(0);
    if (vector == nullptr)
        return E_FAIL;
    IDTScalar* scalar = pins.OutputScalar(0);
    if (scalar == nullptr)
        return E_FAIL;
    int* values = nullptr;
    if (FAILED(vector->GetIntMatrix(&values)) || values == nullptr)
        return S_OK;
    const int value = ManParamsItem(values, m_item.load());
    scalar->SetIntValue(value);
    scalar->SetValidFlag(value != kManParamsInvalid ? TRUE : FALSE);
    return S_OK;
}
