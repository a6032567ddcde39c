#include "arithmetic_blocks.h"

#include "scalar_operations.h"

using namespace ztr::mathlib;

// The icon shows the operation.
HRESULT CBinaryOp::OnParamChanged(int /*ID*/) {
    SetIcon(m_operation.load(std::memory_order_relaxed));
    return S_OK;
}

STDMETHODIMP CBinaryOp::Init() {
    m_firstIsReal = InputIsReal(*this, 0);
    DeclareOutputKind(*this, 0, m_firstIsReal);
    return S_OK;
}

// The second input is connected by now; it may be of either kind.
STDMETHODIMP CBinaryOp::Check() {
    m_secondIsReal = InputIsReal(*this, 1);
    return S_OK;
}

HRESULT CBinaryOp::OnExecute() {
    ScalarSample a;
    if (FAILED(ReadInput(*this, 0, m_firstIsReal, a)))
        return E_FAIL;
    if (!a.valid)
        return InvalidateOutput(*this, 0);
    ScalarSample b;
    if (FAILED(ReadInput(*this, 1, m_secondIsReal, b)))
        return E_FAIL;
    if (!b.valid)
        return InvalidateOutput(*this, 0);

    const int operation = m_operation.load(std::memory_order_relaxed);
    IntegerResult integer;
    RealResult real;
    if (m_firstIsReal) {
        real = ComputeReal(operation, a.real, b.AsReal(m_secondIsReal));
    } else {
        const int second = m_secondIsReal ? TruncateToInt(b.real) : b.integer;
        integer = ComputeInteger(operation, a.integer, second, second);
    }
    IDTScalar* output = LockedOutput(*this, 0);
    if (output == nullptr)
        return E_FAIL;
    WriteScalar(output, m_firstIsReal, real.value, integer.value,
                m_firstIsReal ? real.valid : integer.valid);
    return UnlockOutput(0);
}

HRESULT CConstOp::OnParamChanged(int ID) {
    if (ID == 1)
        SetIcon(m_operation);
    return S_OK;
}

STDMETHODIMP CConstOp::Init() {
    m_isReal = InputIsReal(*this, 0);
    return S_OK;
}

HRESULT CConstOp::OnExecute() {
    ScalarSample a;
    if (FAILED(ReadInput(*this, 0, m_isReal, a)))
        return E_FAIL;
    if (!a.valid)
        return InvalidateOutput(*this, 0);

    int operation;
    double constant;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        operation = m_operation;
        constant = m_constant;
    }
    IntegerResult integer;
    RealResult real;
    if (m_isReal)
        real = ComputeReal(operation, a.real, constant);
    else
        integer = ComputeInteger(operation, a.integer, TruncateToInt(constant), constant);
    IDTScalar* output = LockedOutput(*this, 0);
    if (output == nullptr)
        return E_FAIL;
    WriteScalar(output, m_isReal, real.value, integer.value, m_isReal ? real.valid : integer.valid);
    return UnlockOutput(0);
}
