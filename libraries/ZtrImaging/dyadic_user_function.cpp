#include "dyadic_user_function.h"

#include <cmath>

#include "input_checks.h"
#include "pixel_pairs.h"
#include "truncation.h"

using namespace ztr::imaging;

HRESULT CDyadicUserFunct::SetOperation(int value) {
    return StoreOperation(m_operation, value, kAtan2 + 1, *this);
}

int CDyadicUserFunct::Atan2Integer(double a, double b) {
    return TruncateToInt(std::atan2(a, b));
}

float CDyadicUserFunct::Atan2Float(double a, double b) {
    return static_cast<float>(std::atan2(a, b));
}

STDMETHODIMP CDyadicUserFunct::Init() {
    CIplErrorCheck check(this);
    m_checked = false;
    m_formatWatch.Reset();
    ZTR_IMAGE_INIT_DATA format{};
    if (!ReadImageFormat(this, 0, &format))
        return E_FAIL;
    m_isFloat = format.iDepth == IPL_DEPTH_32F;
    return S_OK;
}

// The element loop reads both images at the first one's positions: they must agree in size as in
// layout.
STDMETHODIMP CDyadicUserFunct::Check() {
    const HRESULT hr = CheckTwoInputs(
        *this, *this,
        {{InputTest::Depth, "The two images must have the same depth\n"},
         {InputTest::Channels, "The two images must have the same number of channels\n"},
         {InputTest::PixelOrder, "Source images must have the same pixel order.\n"},
         {InputTest::Size, "The two images must have the same size\n"}},
        &m_formatA, &m_formatB);
    m_checked = SUCCEEDED(hr);
    return hr;
}

HRESULT CDyadicUserFunct::OnExecute() {
    CIplErrorCheck check(this);
    CImagePass pass(*this, m_formatWatch);
    // Without a passed Check the element loop could read beyond the second image: nothing runs.
    IplImage* a = m_checked ? pass.Input(0, m_formatA) : nullptr;
    IplImage* b = a != nullptr ? pass.Input(1, m_formatB) : nullptr;
    IplImage* dst = b != nullptr ? pass.Output(0, nullptr) : nullptr;
    if (dst == nullptr)
        return pass.Result();

    if (m_operation.load() == kAtan2)
        ApplyToPairs(*a, *b, *dst, &Atan2Integer, &Atan2Float);
    return S_OK;
}
