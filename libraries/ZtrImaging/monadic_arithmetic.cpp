#include "monadic_arithmetic.h"

#include "truncation.h"

using namespace ztr::imaging;

HRESULT CMonadicArithmeticOp::SetOperation(int value) {
    return StoreOperation(m_operation, value, kSubtractInverse + 1, *this);
}

double CMonadicArithmeticOp::GetValue() {
    ztr::sdk::CParamLockGuard guard(ParamLock());
    return m_value;
}

void CMonadicArithmeticOp::SetValue(double value) {
    ztr::sdk::CParamLockGuard guard(ParamLock());
    m_value = value;
    m_floatValue = static_cast<float>(value);
    m_intValue = TruncateToInt(value);
}

STDMETHODIMP CMonadicArithmeticOp::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    m_knowsFormat = ReadImageFormat(this, 0, &m_inputFormat);
    if (!m_knowsFormat)
        return E_FAIL;
    m_isFloat = m_inputFormat.iDepth == IPL_DEPTH_32F;
    return S_OK;
}

HRESULT CMonadicArithmeticOp::OnExecute() {
    CIplErrorCheck check(this);
    CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_knowsFormat ? &m_inputFormat : nullptr);
    IplImage* dst = src != nullptr ? pass.Output(0, nullptr) : nullptr;
    if (dst == nullptr)
        return pass.Result();

    const int operation = m_operation.load();
    float floatValue;
    int intValue;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        floatValue = m_floatValue;
        intValue = m_intValue;
    }
    switch (operation) {
        case kAdd:
            if (m_isFloat)
                iplAddSFP(src, dst, floatValue);
            else
                iplAddS(src, dst, intValue);
            break;
        case kMultiply:
            if (m_isFloat)
                iplMultiplySFP(src, dst, floatValue);
            else
                iplMultiplyS(src, dst, intValue);
            break;
        case kMultiplyScale:
            iplMultiplySScale(src, dst, intValue);
            break;
        case kSquare:
            iplSquare(src, dst);
            break;
        case kSubtract:
        case kSubtractInverse: {
            const BOOL inverse = operation == kSubtractInverse ? TRUE : FALSE;
            if (m_isFloat)
                iplSubtractSFP(src, dst, floatValue, inverse);
            else
                iplSubtractS(src, dst, intValue, inverse);
            break;
        }
        default:
            break;
    }
    return S_OK;
}
