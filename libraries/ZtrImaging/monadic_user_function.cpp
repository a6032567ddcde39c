#include "monadic_user_function.h"

#include <cmath>

#include "truncation.h"

using namespace ztr::imaging;

HRESULT CMonadicUserFunct::SetOperation(int value) {
    return StoreOperation(m_operation, value, kSqrt + 1, *this);
}

float CMonadicUserFunct::SqrtFloat(float value) {
    return std::sqrt(value);
}

int CMonadicUserFunct::SqrtInteger(int value) {
    return value > 0 ? TruncateToInt(std::sqrt(static_cast<double>(value))) : 0;
}

STDMETHODIMP CMonadicUserFunct::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    m_knowsFormat = ReadImageFormat(this, 0, &m_inputFormat);
    if (!m_knowsFormat)
        return E_FAIL;
    m_isFloat = m_inputFormat.iDepth == IPL_DEPTH_32F;
    return S_OK;
}

HRESULT CMonadicUserFunct::OnExecute() {
    CIplErrorCheck check(this);
    CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_knowsFormat ? &m_inputFormat : nullptr);
    IplImage* dst = src != nullptr ? pass.Output(0, nullptr) : nullptr;
    if (dst == nullptr)
        return pass.Result();

    if (m_operation.load() == kSqrt) {
        if (m_isFloat)
            iplUserProcessFP(src, dst, &SqrtFloat);
        else
            iplUserProcess(src, dst, &SqrtInteger);
    }
    return S_OK;
}
