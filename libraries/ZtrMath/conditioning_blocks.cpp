#include "conditioning_blocks.h"

#include "scalar_operations.h"

using namespace ztr::mathlib;

namespace {

// Locks and unlocks the output without touching it, which publishes the input's object (the
// output is the input).
HRESULT PublishUnchanged(CZtrOldSchedulerClient& pins) {
    if (LockedOutput(pins, 0) == nullptr)
        return E_FAIL;
    return pins.UnlockOutput(0);
}

}  // namespace

// ---- ScalarConv

HRESULT CScalarConversion::OnParamChanged(int /*ID*/) {
    SetIcon(ReduceDirection(ParamLock(), m_type));
    return S_OK;
}

STDMETHODIMP CScalarConversion::Init() {
    m_isReal = InputIsReal(*this, 0);
    if (!InputFitsDirection(*this, m_type, m_isReal, "value"))
        return E_FAIL;
    DeclareOutputKind(*this, 0, !m_isReal);
    return S_OK;
}

// The valid flag is not carried over: writing the value makes the output valid.
HRESULT CScalarConversion::OnExecute() {
    IDTScalar* input = LockedInput(*this, 0);
    if (input == nullptr)
        return E_FAIL;
    IDTScalar* output = LockedOutput(*this, 0);
    if (output == nullptr) {
        UnlockInput(0);
        return E_FAIL;
    }
    const ScalarSample sample = ReadScalar(input, m_isReal);
    if (m_isReal)
        output->SetIntValue(TruncateToInt(sample.real));
    else
        output->SetDoubleValue(sample.integer);
    if (FAILED(UnlockInput(0)))
        return E_FAIL;
    return UnlockOutput(0);
}

// ---- ThreshCrossing

HRESULT CThreshCrossing::OnParamChanged(int ID) {
    if (ID == 0)
        SetIcon(m_direction);
    return S_OK;
}

STDMETHODIMP CThreshCrossing::Init() {
    m_isReal = InputIsReal(*this, 0);
    m_firstSample = true;
    return S_OK;
}

// The valid flag is not consulted: an invalid sample compares with the value it carries.
HRESULT CThreshCrossing::OnExecute() {
    ScalarSample sample;
    if (FAILED(ReadInput(*this, 0, m_isReal, sample)))
        return E_FAIL;
    int direction;
    double threshold;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        direction = m_direction;
        threshold = m_threshold;
    }
    bool upward = false;
    bool downward = false;
    if (m_isReal) {
        const double p = m_previousReal;
        const double s = sample.real;
        upward = p <= threshold && s > threshold;
        downward = p >= threshold && s < threshold;
        m_previousReal = s;
    } else {
        const int t = TruncateToInt(threshold);
        const int p = m_previousInteger;
        const int s = sample.integer;
        upward = p <= t && s > t;
        downward = p >= t && s < t;
        m_previousInteger = s;
    }
    const bool first = m_firstSample;
    m_firstSample = false;
    const bool fires = !first && ((upward && (direction == 0 || direction == 1)) ||
                                  (downward && (direction == 0 || direction == 2)));
    return fires ? PublishUnchanged(*this) : S_OK;
}

// ---- LinearRescale

STDMETHODIMP CLinearRescale::Init() {
    m_isReal = InputIsReal(*this, 0);
    return S_OK;
}

// Clamped below and above; the bounds are not checked against each other, so with Input Min above
// Input Max every value is clamped. Equal input bounds make the slope not-a-number (0 in the
// integer form).
HRESULT CLinearRescale::OnExecute() {
    IDTScalar* scalar = LockedOutput(*this, 0);
    if (scalar == nullptr)
        return E_FAIL;
    const ScalarSample sample = ReadScalar(scalar, m_isReal);
    if (sample.valid) {
        double a, b, c, d;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            a = m_inMin;
            b = m_inMax;
            c = m_outMin;
            d = m_outMax;
        }
        const double v = sample.AsReal(m_isReal);
        const double r = v < a ? c : v > b ? d : (v - a) * ((d - c) / (b - a)) + c;
        WriteScalar(scalar, m_isReal, r, TruncateToInt(r), true);
    }
    return UnlockOutput(0);
}

// ---- InvalidHandler

HRESULT CInvalidHandler::OnParamChanged(int ID) {
    if (ID == 0)
        SetIcon(m_action);
    return S_OK;
}

STDMETHODIMP CInvalidHandler::Init() {
    m_isReal = InputIsReal(*this, 0);
    return S_OK;
}

HRESULT CInvalidHandler::OnExecute() {
    IDTScalar* input = LockedInput(*this, 0);
    if (input == nullptr)
        return E_FAIL;
    LONG flag = FALSE;
    input->GetValidFlag(&flag);
    if (FAILED(UnlockInput(0)))
        return E_FAIL;
    const bool valid = flag != FALSE;
    int action;
    double value;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        action = m_action;
        value = m_value;
    }
    enum { kDoNothing, kValidate, kBlockInvalid, kBlockValid, kInvalidate };
    const bool touch = !(action == kBlockInvalid && !valid) && !(action == kBlockValid && valid);
    if (!touch)
        return S_OK;
    IDTScalar* output = LockedOutput(*this, 0);
    if (output == nullptr)
        return E_FAIL;
    if (action == kInvalidate)
        output->SetValidFlag(FALSE);
    else if ((action == kValidate || action == kBlockValid) && !valid)
        WriteScalar(output, m_isReal, value, TruncateToInt(value), true);
    else if (action == kValidate || action == kBlockInvalid)
        output->SetValidFlag(TRUE);
    return UnlockOutput(0);
}
