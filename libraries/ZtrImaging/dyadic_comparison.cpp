#include "dyadic_comparison.h"

#include "input_checks.h"

using namespace ztr::imaging;

HRESULT CDyadicComparison::SetOperation(int value) {
    return StoreOperation(m_operation, value, kEqual + 1, *this);
}

// The mask keeps input 0's size, origin, pixel order and alignment.
STDMETHODIMP CDyadicComparison::Init() {
    CIplErrorCheck check(this);
    m_checked = false;
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_output.format))
        return E_FAIL;
    m_output.format.iDepth = IPL_DEPTH_1U;
    m_output.format.iNumberOfChannels = 1;
    m_output.format.eColorModel = ZTR_IMAGE_GRAY;
    m_output.format.bAlphaChannel = FALSE;
    if (FAILED(m_output.Declare(*this, 0)))
        return E_FAIL;
    return S_OK;
}

STDMETHODIMP CDyadicComparison::Check() {
    const HRESULT hr = CheckTwoInputs(
        *this, *this,
        {{InputTest::Depth,
          "The two images must have the same depth to perform a dyadic comparison\n"},
         {InputTest::Channels,
          "The two images must have the same number of channels to perform a dyadic "
          "comparison\n"},
         {InputTest::Size,
          "The two images must have the same dimension to perform a dyadic comparison\n"},
         {InputTest::PixelOrder, "Source images must have the same pixel order.\n"}},
        &m_formatA, &m_formatB);
    m_checked = SUCCEEDED(hr);
    return hr;
}

HRESULT CDyadicComparison::OnExecute() {
    CIplErrorCheck check(this);
    CImagePass pass(*this, m_formatWatch);
    IplImage* a = pass.Input(0, m_checked ? &m_formatA : nullptr);
    IplImage* b = a != nullptr ? pass.Input(1, m_checked ? &m_formatB : nullptr) : nullptr;
    IplImage* dst = b != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr)
        return pass.Result();

    switch (m_operation.load()) {
        case kGreater:
            iplGreater(a, b, dst);
            break;
        case kLess:
            iplLess(a, b, dst);
            break;
        case kEqual:
            iplEqual(a, b, dst);
            break;
        default:
            break;
    }
    return S_OK;
}
