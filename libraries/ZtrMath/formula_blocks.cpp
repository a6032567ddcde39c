#include "formula_blocks.h"

#include "scalar_operations.h"

using namespace ztr::mathlib;
using ztr::math::FormulaLetters;

template <class Block>
ztr::math::FormulaResult CFormulaBlock<Block>::Run(const FormulaLetters& letters) {
    ztr::sdk::CParamLockGuard guard(this->ParamLock());
    if (!m_compiled || m_compiledText != m_formula) {
        m_program = ztr::math::CompiledFormula::Compile(m_formula.c_str());
        m_compiledText = m_formula;
        m_compiled = true;
    }
    if (!m_program.diagnostic().empty())
        this->Message(m_program.diagnostic().c_str(), ZTRM_WARNING_LEVEL);
    return m_program.Run(letters);
}

template <class Block>
HRESULT CFormulaBlock<Block>::RefuseInvalidInput() {
    IDTScalar* output = LockedOutput(*this, 0);
    if (output == nullptr)
        return E_FAIL;
    output->SetValidFlag(FALSE);
    this->Message("Invalid Input Data\n", ZTRM_MESSAGE_LEVEL);
    return this->UnlockOutput(0);
}

namespace {

// The result in the output's kind: an integer output takes it truncated toward zero.
HRESULT WriteResult(CZtrOldSchedulerClient& pins, bool isReal, double value) {
    IDTScalar* output = LockedOutput(pins, 0);
    if (output == nullptr)
        return E_FAIL;
    WriteScalar(output, isReal, value, TruncateToInt(value), true);
    return pins.UnlockOutput(0);
}

}  // namespace

// ---- f(x)

STDMETHODIMP CUnaryGenericFunction::Init() {
    m_isReal = InputIsReal(*this, 0);
    DeclareOutputKind(*this, 0, m_isReal);
    return S_OK;
}

STDMETHODIMP CUnaryGenericFunction::Check() {
    return CheckFormula();
}

HRESULT CUnaryGenericFunction::OnExecute() {
    ScalarSample x;
    if (FAILED(ReadInput(*this, 0, m_isReal, x)))
        return E_FAIL;
    if (!x.valid)
        return RefuseInvalidInput();
    FormulaLetters letters;
    letters.Set('x', x.AsReal(m_isReal));
    return WriteResult(*this, m_isReal, Evaluate(letters));
}

// ---- f(x,y)

STDMETHODIMP CBinaryGenericFunction::Init() {
    m_firstIsReal = InputIsReal(*this, 0);
    m_secondIsReal = InputIsReal(*this, 1);
    DeclareOutputKind(*this, 0, m_firstIsReal || m_secondIsReal);
    return S_OK;
}

STDMETHODIMP CBinaryGenericFunction::Check() {
    return CheckFormula();
}

HRESULT CBinaryGenericFunction::OnExecute() {
    ScalarSample x;
    if (FAILED(ReadInput(*this, 0, m_firstIsReal, x)))
        return E_FAIL;
    if (!x.valid)
        return RefuseInvalidInput();
    ScalarSample y;
    if (FAILED(ReadInput(*this, 1, m_secondIsReal, y)))
        return E_FAIL;
    if (!y.valid)
        return RefuseInvalidInput();
    FormulaLetters letters;
    letters.Set('x', x.AsReal(m_firstIsReal));
    letters.Set('y', y.AsReal(m_secondIsReal));
    return WriteResult(*this, m_firstIsReal || m_secondIsReal, Evaluate(letters));
}
