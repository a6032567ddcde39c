#include "filter_morphology.h"

#include "media/ipl.h"
#include "operation_param.h"

using namespace ztr::imaging;

HRESULT CMorphologicalOp::SetOperation(int value) {
    return StoreOperation(m_operation, value, kOperationCount, *this);
}

STDMETHODIMP CMorphologicalOp::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    return ReadImageFormat(this, 0, &m_inputFormat) ? S_OK : E_FAIL;
}

HRESULT CMorphologicalOp::OnExecute() {
    CIplErrorCheck check(this);
    CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_inputFormat) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    const int iterations = m_iterations.load();
    switch (m_operation.load()) {
        case kErode:
            iplErode(src, dst, iterations);
            break;
        case kDilate:
            iplDilate(src, dst, iterations);
            break;
        case kOpen:
            iplOpen(src, dst, iterations);
            break;
        case kClose:
            iplClose(src, dst, iterations);
            break;
        default:
            break;
    }
    return S_OK;
}
