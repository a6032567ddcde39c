#include "counter.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>

#include "zontara/sdk/pin_locks.h"

ZTR_DECLARED_COMPONENT(AddOnsCounter, CCounter);

namespace {

// Truncated toward zero; beyond the int range (and not-a-number) INT_MIN, as the processor's
// truncating conversion gives it.
int Truncated(double x) {
    return x > -2147483649.0 && x < 2147483648.0 ? static_cast<int>(x) : INT_MIN;
}

}  // namespace

void CCounter::Warn(const char* text) {
    m_notices.warnings.push_back(text);
}

void CCounter::ShowNextAction(bool counting) {
    SetParamLabel(kStartStop, counting ? "Stop" : "Start");
    m_notices.startStop = true;
}

void CCounter::SendNotices() {
    Notices notices;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        std::swap(notices, m_notices);
    }
    const bool connected = IsConnectedToManager();
    for (const char* text : notices.warnings) {
        if (connected) {
            PrintWarning("%s", text);
        } else {
            std::fputs(text, stderr);
        }
    }
    if (!connected) {
        return;
    }
    if (notices.enableEnd != -1) {
        EnableParam(kEnd, notices.enableEnd);
    }
    if (notices.startStop) {
        NotifyParamChange(kStartStop);
    }
    if (notices.step) {
        NotifyParamChange(kStep);
    }
}

void CCounter::StartStop() {
    if (!m_started) {
        m_started = true;
        m_halted = false;
        ShowNextAction(true);
        return;
    }
    m_halted = !m_halted;
    ShowNextAction(!m_halted);
    if (m_endReached && m_counterType == kLimited) {
        m_value = Beginning();
    }
}

void CCounter::Reset() {
    m_started = m_autoStart;
    // The label names the next action: Start for a counter left stopped, Stop for one counting.
    ShowNextAction(m_started);
    m_halted = false;
    m_value = Beginning();
}

void CCounter::SetCounterType() {
    if (m_counterType == kCircular && m_halted && m_endReached) {
        m_halted = false;
        ShowNextAction(true);
    }
    const bool unlimited = m_counterType == kUnlimited;
    m_notices.enableEnd = unlimited ? FALSE : TRUE;
    if (unlimited && m_endReached) {
        m_endReached = false;
        m_halted = false;
        ShowNextAction(true);
    }
}

void CCounter::SetStep() {
    m_up = m_step >= 0;
    if (m_step > 0 && m_end < m_beginning) {
        Warn(
            "CCounter::SetParam -- Step is positive but End < Beginning: the sign of Step will "
            "be changed.\n");
        m_step = -m_step;
        m_up = false;
        m_notices.step = true;
    } else if (m_step <= 0 && m_end > m_beginning) {
        Warn(
            "CCounter::SetParam -- Step is negative but End > Beginning: the sign of Step will "
            "be changed.\n");
        m_step = -m_step;
        m_up = true;
        m_notices.step = true;
    }
    m_stepInt = std::trunc(m_step);
    if (m_outputType == kInteger && m_stepInt != m_step) {
        Warn(
            "CCounter::SetParam -- The type of the output is integer but the Step parameter is "
            "float: only the integer part will be considered.\n");
    }
}

HRESULT CCounter::OnParamChanged(int ID) {
    Change(ID);
    SendNotices();
    return S_OK;
}

void CCounter::Change(int ID) {
    ztr::sdk::CParamLockGuard guard(ParamLock());
    switch (ID) {
        case kStartStop:
            StartStop();
            break;
        case kReset:
            Reset();
            break;
        case kCounterType:
            SetCounterType();
            break;
        case kBeginning:
            m_beginningInt = std::trunc(m_beginning);
            if (m_outputType == kInteger && m_beginningInt != m_beginning) {
                Warn(
                    "CCounter::SetParam -- The type of the output is integer but the Beginning "
                    "parameter is float: only the integer part will be considered.\n");
            }
            break;
        case kEnd:
            m_endInt = std::trunc(m_end);
            if (m_outputType == kInteger && m_endInt != m_end) {
                Warn(
                    "CCounter::SetParam -- The type of the output is integer but the End "
                    "parameter is float: only the integer part will be considered.\n");
            }
            break;
        case kStep:
            SetStep();
            break;
        default:
            break;
    }
}

STDMETHODIMP CCounter::Init() {
    bool real = false;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        m_realRun = real = m_outputType == kReal;
        m_value = Beginning();
        m_started = false;
        m_halted = false;
        m_endReached = false;
        ShowNextAction(false);
    }
    SendNotices();
    DeclareScalarOutput(this, 0, real);
    return S_OK;
}

STDMETHODIMP CCounter::Execute(DWORD, DWORD) {
    const HRESULT hr = Count();
    SendNotices();
    return hr;
}

// One arrival: the count as it stands goes out, then the counter steps. The state changes under
// the parameter lock; what the host is told waits until the lock is given back.
HRESULT CCounter::Count() {
    ztr::sdk::CParamLockGuard guard(ParamLock());
    {
        CZtrOutputLock outputLock(this);
        IDTScalar* output = outputLock.Lock<IDTScalar>(0);
        if (output == nullptr) {
            PrintError(" CCounter::Execute -- An error occurred in the locking phase.\n");
            return E_FAIL;
        }
        if (!m_started) {
            output->SetValidFlag(FALSE);
            return S_OK;
        }
        output->SetValidFlag(TRUE);
        if (m_realRun) {
            output->SetDoubleValue(m_value);
        } else {
            output->SetIntValue(Truncated(m_value));
        }
    }
    if (m_halted) {
        return S_OK;
    }
    m_value += Step();
    const bool outOfRange = m_realRun ? !(m_value > -DBL_MAX && m_value < DBL_MAX)
                                      : !(m_value > -2147483648.0 && m_value < 2147483647.0);
    if (outOfRange) {
        Warn(
            "CCounter::Execute -- The counter reached the maximum or minimum allowed value. It "
            "will be reset.\n");
        m_value = Beginning();
    }
    if (m_counterType == kUnlimited) {
        return S_OK;
    }
    m_endReached = m_up ? m_value > End() : m_value < End();
    if (m_endReached) {
        if (m_counterType == kLimited) {
            m_halted = true;
            ShowNextAction(false);
            m_value = End();
        } else {
            m_value = Beginning();
        }
    }
    return S_OK;
}
