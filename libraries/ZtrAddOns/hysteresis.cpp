#include "hysteresis.h"

#include <algorithm>
#include <climits>

#include "zontara/sdk/pin_locks.h"

ZTR_DECLARED_COMPONENT(AddOnsHysteresis, CHisteresis);

namespace {

// Truncated toward zero; beyond the int range (and not-a-number) INT_MIN, as the processor's
// truncating conversion gives it.
int Truncated(double x) {
    return x > -2147483649.0 && x < 2147483648.0 ? static_cast<int>(x) : INT_MIN;
}

}  // namespace

// The level state is Execute's too: both change it under the parameter lock.
HRESULT CHisteresis::OnParamChanged(int ID) {
    ztr::sdk::CParamLockGuard guard(ParamLock());
    switch (ID) {
        case kUpward:
        case kDownward:
            m_first = true;
            break;
        case kOutputLow:
            if (m_low) {
                m_output = m_outputLow;
            }
            break;
        case kOutputHigh:
            if (!m_low) {
                m_output = m_outputHigh;
            }
            break;
        default:
            break;
    }
    return S_OK;
}

STDMETHODIMP CHisteresis::Init() {
    bool real = false;
    if (!ReadScalarType(this, 0, &real)) {
        PrintError("CHisteresis::Init -- An error occurred while getting the init data.\n");
        return E_FAIL;
    }
    ztr::sdk::CParamLockGuard guard(ParamLock());
    m_real = real;
    m_previous = 0.0;
    m_first = true;
    m_valid = true;
    return S_OK;
}

void CHisteresis::Decide(double x, double upward, double downward, double low, double high) {
    const auto goHigh = [&] {
        m_output = high;
        m_low = false;
        m_valid = true;
    };
    const auto goLow = [&] {
        m_output = low;
        m_low = true;
        m_valid = true;
    };
    if (m_first) {
        m_previous = x;
        m_first = false;
        if (x <= upward) {
            goLow();
        } else if (x >= downward) {
            goHigh();
        } else {
            // Between the thresholds (upward below downward): no level yet.
            m_valid = false;
        }
        return;
    }
    if (m_previous < upward && upward <= x) {
        goHigh();
    } else if (m_previous > downward && downward >= x) {
        goLow();
    }
    if (x > std::max(upward, downward)) {
        goHigh();
    } else if (x < std::min(upward, downward)) {
        goLow();
    }
    m_previous = x;
}

STDMETHODIMP CHisteresis::Execute(DWORD, DWORD) {
    CZtrOutputLock outputLock(this);
    IDTScalar* scalar = outputLock.Lock<IDTScalar>(0);
    if (scalar == nullptr) {
        PrintError("CHisteresis::Execute -- An error occurred in the locking phase.\n");
        return E_FAIL;
    }
    if (!IsValid(scalar)) {
        scalar->SetValidFlag(FALSE);
        return S_OK;
    }
    const double x = m_real ? DoubleOf(scalar) : static_cast<double>(IntOf(scalar));
    bool valid = false;
    double output = 0.0;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        Decide(x, m_upward, m_downward, m_outputLow, m_outputHigh);
        valid = m_valid;
        output = m_output;
    }
    if (!valid) {
        scalar->SetValidFlag(FALSE);
        return S_OK;
    }
    scalar->SetValidFlag(TRUE);
    if (m_real) {
        scalar->SetDoubleValue(output);
    } else {
        scalar->SetIntValue(Truncated(output));
    }
    return S_OK;
}
