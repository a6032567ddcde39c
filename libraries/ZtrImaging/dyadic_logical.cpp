#include "dyadic_logical.h"

#include "input_checks.h"

using namespace ztr::imaging;

HRESULT CDyadicLogicalOp::SetOperation(int value) {
    return StoreOperation(m_operation, value, kXor + 1, *this);
}

STDMETHODIMP CDyadicLogicalOp::Init() {
    CIplErrorCheck check(this);
    m_checked = false;
    m_formatWatch.Reset();
    return S_OK;
}

STDMETHODIMP CDyadicLogicalOp::Check() {
    const HRESULT hr = CheckTwoInputs(
        *this, *this,
        {{InputTest::Depth,
          "Source images must have the same depth to perform a dyadic logical operation\n"},
         {InputTest::Channels,
          "Source images must have the same number of channels to perform a dyadic logical "
          "operation\n"},
         {InputTest::PixelOrder, "Source images must have the same pixel order.\n"}},
        &m_formatA, &m_formatB);
    m_checked = SUCCEEDED(hr);
    return hr;
}

HRESULT CDyadicLogicalOp::OnExecute() {
    CIplErrorCheck check(this);
    CImagePass pass(*this, m_formatWatch);
    IplImage* a = pass.Input(0, m_checked ? &m_formatA : nullptr);
    IplImage* b = a != nullptr ? pass.Input(1, m_checked ? &m_formatB : nullptr) : nullptr;
    IplImage* dst = b != nullptr ? pass.Output(0, nullptr) : nullptr;
    if (dst == nullptr)
        return pass.Result();

    switch (m_operation.load()) {
        case kAnd:
            iplAnd(a, b, dst);
            break;
        case kOr:
            iplOr(a, b, dst);
            break;
        case kXor:
            iplXor(a, b, dst);
            break;
        default:
            break;
    }
    return S_OK;
}
