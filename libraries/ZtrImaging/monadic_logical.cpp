#include "monadic_logical.h"

using namespace ztr::imaging;

HRESULT CMonadicLogicalOp::SetOperation(int value) {
    return StoreOperation(m_operation, value, kXor + 1, *this);
}

// The operations need nothing of the input's format; it is kept only to refuse an image that
// changes while the patch runs.
STDMETHODIMP CMonadicLogicalOp::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    m_knowsFormat = ReadImageFormat(this, 0, &m_inputFormat);
    return S_OK;
}

HRESULT CMonadicLogicalOp::OnExecute() {
    CIplErrorCheck check(this);
    CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_knowsFormat ? &m_inputFormat : nullptr);
    IplImage* dst = src != nullptr ? pass.Output(0, nullptr) : nullptr;
    if (dst == nullptr)
        return pass.Result();

    const auto value = static_cast<unsigned int>(m_value.load());
    switch (m_operation.load()) {
        case kLeftShift:
            iplLShiftS(src, dst, value);
            break;
        case kRightShift:
            iplRShiftS(src, dst, value);
            break;
        case kNot:
            iplNot(src, dst);
            break;
        case kAnd:
            iplAndS(src, dst, value);
            break;
        case kOr:
            iplOrS(src, dst, value);
            break;
        case kXor:
            iplXorS(src, dst, value);
            break;
        default:
            break;
    }
    return S_OK;
}
