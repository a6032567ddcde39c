#include "scalar_filters.h"

#include <climits>

ZTR_DECLARED_COMPONENT(MathAlphaFilter, CAlphaFilter);
ZTR_DECLARED_COMPONENT(MathMaxMin, CMaxMin);

// ---- AlphaFilter -------------------------------------------------------------------------------

STDMETHODIMP CAlphaFilter::Init() {
    DeclareScalarOutput(this, 0, true);
    m_first = true;
    return S_OK;
}

STDMETHODIMP CAlphaFilter::Check() {
    bool real = false;
    if (!ReadScalarType(this, 0, &real)) {
        PrintError("CAlphaFilter::Check -- An error occurred while getting the init data.\n");
        return E_FAIL;
    }
    if (!real) {
        PrintError("CAlphaFilter::Check -- The input scalar must be float.\n");
        return E_FAIL;
    }
    return S_OK;
}

// An invalid input gives an invalid output and restarts the filter: the next valid input starts
// it again at its own value.
STDMETHODIMP CAlphaFilter::Execute(DWORD, DWORD) {
    const CScalarPinLocks pins(this);
    IDTScalar* input = pins.Input();
    IDTScalar* output = pins.Out();
    if (!pins.Held()) {
        PrintError("CAlphaFilter::Execute -- An error occurred in the locking phase.\n");
        return E_FAIL;
    }
    if (!IsValid(input)) {
        output->SetValidFlag(FALSE);
        m_first = true;
        return S_OK;
    }
    const double x = DoubleOf(input);
    m_y = m_first ? x : (x - m_y) * m_alpha + m_y;
    m_first = false;
    output->SetDoubleValue(m_y);
    return S_OK;
}

// ---- MaxMin ------------------------------------------------------------------------------------

void CMaxMin::Restart() {
    m_first = true;
    m_counter = 0;
}

HRESULT CMaxMin::OnParamChanged(int ID) {
    if (ID == kReset) {
        Restart();
    }
    return S_OK;
}

STDMETHODIMP CMaxMin::Init() {
    if (!ReadScalarType(this, 0, &m_real)) {
        PrintError("CMaxMin::Init -- An error occurred while getting the init data.\n");
        return E_FAIL;
    }
    ZTR_SCALAR_INIT_DATA output{m_real ? 1 : 0};
    SetOutputInitData(0, &output);
    SetOutputInitData(1, &output);
    Restart();
    return S_OK;
}

STDMETHODIMP CMaxMin::Execute(DWORD, DWORD) {
    // Given back in the reverse order: the maximum, the minimum, then the input.
    CZtrInputLock inputLock(this);
    CZtrOutputLock minLock(this);
    CZtrOutputLock maxLock(this);
    IDTScalar* input = inputLock.Lock<IDTScalar>(0);
    IDTScalar* max = maxLock.Lock<IDTScalar>(0);
    IDTScalar* min = minLock.Lock<IDTScalar>(1);
    if (input == nullptr || max == nullptr || min == nullptr) {
        PrintError("CMaxMin::Execute -- An error occurred in the locking phase.\n");
        return E_FAIL;
    }
    // Only the comparisons with Delay and Timeout matter, so the count stops at the top of the
    // int range rather than wrap round into the delay again.
    if (m_counter < INT_MAX) {
        ++m_counter;
    }
    if (m_counter < m_delay) {
        max->SetValidFlag(FALSE);
        min->SetValidFlag(FALSE);
        return S_OK;
    }
    if (m_timeout != 0 && m_counter > m_timeout) {
        return S_OK;
    }
    if (IsValid(input)) {
        if (m_real) {
            m_doubles.Take(DoubleOf(input), m_first);
        } else {
            m_ints.Take(IntOf(input), m_first);
        }
        m_first = false;
    }
    if (m_first) {
        max->SetValidFlag(FALSE);
        min->SetValidFlag(FALSE);
    } else if (m_real) {
        max->SetDoubleValue(m_doubles.max);
        min->SetDoubleValue(m_doubles.min);
    } else {
        max->SetIntValue(m_ints.max);
        min->SetIntValue(m_ints.min);
    }
    return S_OK;
}
