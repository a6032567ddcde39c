#include "dyadic_arithmetic.h"

#include "input_checks.h"

using namespace ztr::imaging;

namespace {

constexpr const char* kMultiplyScaleDepths =
    "The MultiplyScale operation is implemented only for 8-bit and 16-bit unsigned data types\n";

}  // namespace

CDyadicArithmeticOp::~CDyadicArithmeticOp() {
    ReleaseWorkingImages();
}

bool CDyadicArithmeticOp::ScalesDepth(int depth) {
    return depth == IPL_DEPTH_8U || depth == IPL_DEPTH_16U;
}

HRESULT CDyadicArithmeticOp::SetOperation(int value) {
    if (value == kMultiplyScale && m_pScheduler != nullptr && m_depthChecked.load() &&
        !ScalesDepth(m_checkedDepth.load())) {
        Message(kMultiplyScaleDepths, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    return StoreOperation(m_operation, value, kMultiplyScale + 1, *this);
}

// Working images left from a run whose operation changed while stopped are released here, so
// that none outlives the run it was made for.
STDMETHODIMP CDyadicArithmeticOp::Init() {
    CIplErrorCheck check(this);
    ReleaseWorkingImages();
    m_checked = false;
    m_formatWatch.Reset();
    return S_OK;
}

STDMETHODIMP CDyadicArithmeticOp::Check() {
    const HRESULT hr = CheckTwoInputs(
        *this, *this,
        {{InputTest::Depth,
          "The two images must have the same depth to perform a dyadic arithmetic operation\n"},
         {InputTest::Channels,
          "The two images must have the same number of channels to perform a dyadic arithmetic "
          "operation\n"},
         {InputTest::PixelOrder, "Source images must have the same pixel order.\n"}},
        &m_formatA, &m_formatB);
    if (FAILED(hr))
        return hr;
    if (m_operation.load() == kMultiplyScale && !ScalesDepth(m_formatA.iDepth))
        Message(kMultiplyScaleDepths, ZTRM_WARNING_LEVEL);
    m_checkedDepth.store(m_formatA.iDepth);
    m_depthChecked.store(true);
    m_checked = true;
    return S_OK;
}

HRESULT CDyadicArithmeticOp::OnExecute() {
    CIplErrorCheck check(this);
    CImagePass pass(*this, m_formatWatch);
    IplImage* a = pass.Input(0, m_checked ? &m_formatA : nullptr);
    IplImage* b = a != nullptr ? pass.Input(1, m_checked ? &m_formatB : nullptr) : nullptr;
    IplImage* dst = b != nullptr ? pass.Output(0, nullptr) : nullptr;
    if (dst == nullptr)
        return pass.Result();

    const int operation = m_operation.load();
    if (operation != kSubtractAbsolute)
        ReleaseWorkingImages();
    switch (operation) {
        case kAdd:
            iplAdd(a, b, dst);
            break;
        case kSubtract:
            iplSubtract(a, b, dst);
            break;
        case kSubtractInverse:
            iplSubtract(b, a, dst);
            break;
        case kSubtractAbsolute:
            if (!SubtractAbsolute(a, b, dst))
                return E_FAIL;
            break;
        case kMultiply:
            iplMultiply(a, b, dst);
            break;
        case kMultiplyScale:
            iplMultiplyScale(a, b, dst);
            break;
        default:
            break;
    }
    return S_OK;
}

// The saturating subtraction of unsigned data makes (A - B) + (B - A) the absolute difference.
// Signed and floating-point data do not clip at zero, so there the difference goes through the
// absolute value instead (the sum of both differences would be 0, or clipped at the lowest value).
bool CDyadicArithmeticOp::SubtractAbsolute(IplImage* a, IplImage* b, IplImage* dst) {
    if (m_difference == nullptr) {
        m_difference = iplCloneImage(a);
        if (m_difference != nullptr && iplGetErrStatus() == IPL_StsOk &&
            m_inverseDifference == nullptr)
            m_inverseDifference = iplCloneImage(b);
    }
    if (m_difference == nullptr || m_inverseDifference == nullptr ||
        iplGetErrStatus() != IPL_StsOk) {
        ReleaseWorkingImages();
        Message("Can't set Sub Abs mode.\n", ZTRM_ERROR_LEVEL);
        return false;
    }
    if (a->depth == IPL_DEPTH_8U || a->depth == IPL_DEPTH_16U || a->depth == IPL_DEPTH_1U) {
        iplSubtract(a, b, m_difference);
        iplSubtract(b, a, m_inverseDifference);
        iplAdd(m_difference, m_inverseDifference, dst);
    } else {
        iplSubtract(a, b, m_difference);
        iplAbs(m_difference, dst);
    }
    return true;
}

void CDyadicArithmeticOp::ReleaseWorkingImages() {
    if (m_difference != nullptr)
        iplDeallocate(m_difference, IPL_IMAGE_ALL);
    if (m_inverseDifference != nullptr)
        iplDeallocate(m_inverseDifference, IPL_IMAGE_ALL);
    m_difference = nullptr;
    m_inverseDifference = nullptr;
}

// The working images are released whatever the operation: an operation changed after the last
// Execute would otherwise keep them past the run.
STDMETHODIMP CDyadicArithmeticOp::Done() {
    CIplErrorCheck check(this);
    ReleaseWorkingImages();
    return S_OK;
}
