#include "scalar_generator.h"

#include <climits>

#include "math_clsids.h"
#include "scalar_source.h"
#include "scalar_waveform.h"

namespace {

using ztr::math::kRealOutput;

// The face of each signal: the labels (and units) of the three waveform parameters,
// nullptr for an unused one.
struct SignalFace {
    const char* labels[3];
    const char* units[3];
};

constexpr SignalFace kFaces[] = {
    {{"Constant value", nullptr, nullptr}, {}},
    {{"Start value", "Incr. rate", nullptr}, {nullptr, "units/sec", nullptr}},
    {{"Amp.", "Freq.", "Phase"}, {nullptr, nullptr, "Sec"}},
    {{"Amp.", "Freq.", "Phase"}, {nullptr, nullptr, "Sec"}},
    {{"Amp.", "Freq.", "Phase"}, {nullptr, nullptr, "Sec"}},
    {{"Amp.", "Freq.", "Phase"}, {nullptr, nullptr, "Sec"}},
    {{"Min. value", "Max. value", nullptr}, {}},
};
constexpr int kNumSignals = static_cast<int>(sizeof kFaces / sizeof kFaces[0]);

// The int nearest to x toward zero, held inside the int range.
int TruncClamped(double x) {
    if (x >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (x <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(x);
}

}  // namespace

HRESULT CScalarGenerator::OnParamChanged(int ID) {
    m_warnOnce = true;
    if (Variant() == 0 && ID == kPeriodID) {
        ztr::math::FollowPeriod(this, m_period);
    } else if (ID == SignalID()) {
        ShowSignal();
    } else if (ID == WaveID(1)) {
        // A new rate goes on from the last value output instead of jumping back to the start.
        if (m_signal == kRamp && IsConnectedToScheduler() && IsBlockStarted()) {
            m_rampStart = m_rampCurrent - Elapsed() * m_wave[1] * 0.001;
        }
    } else if (ID == ResetID() && IsConnectedToScheduler()) {
        Restart();
    }
    return S_OK;
}

STDMETHODIMP CScalarGenerator::Init() {
    ztr::math::InitScalarSource(this, m_outputType == kRealOutput, Variant() == 0, m_period);
    m_warnOnce = true;
    return S_OK;
}

STDMETHODIMP CScalarGenerator::Start() {
    Restart();
    return S_OK;
}

STDMETHODIMP CScalarGenerator::Execute(DWORD, DWORD) {
    const double amplitude = m_wave[0];
    const double frequency = m_wave[1];
    const double phase = m_wave[2];
    double value = 0.0;
    switch (m_signal) {
        case kConstant:
            value = amplitude;
            break;
        case kRamp:
            value = Elapsed() * frequency * 0.001 + m_rampStart;
            m_rampCurrent = value;
            break;
        case kSawtooth:
            value = ztr::math::SawtoothWave(amplitude, frequency, phase, Elapsed());
            break;
        case kTriangular:
            value = ztr::math::TriangularWave(amplitude, frequency, phase, Elapsed());
            break;
        case kSquare:
            value = ztr::math::SquareWave(amplitude, frequency, phase, Elapsed());
            break;
        case kSine:
            value = ztr::math::SineWave(amplitude, frequency, phase, Elapsed());
            break;
        case kUniformRandom:
            return ExecuteRandom();
        default: {
            // A signal type no combo offers (a linked parameter can carry one) has no value: the
            // output says so instead of holding something undefined.
            CZtrOutputLock outputLock(this);
            IDTScalar* output = outputLock.Lock<IDTScalar>(0);
            if (output == nullptr) {
                return E_FAIL;
            }
            output->SetValidFlag(FALSE);
            return S_OK;
        }
    }
    return ztr::math::PublishScalar(this, m_outputType == kRealOutput, value) ? S_OK : E_FAIL;
}

HRESULT CScalarGenerator::ExecuteRandom() {
    const double low = m_wave[0];
    const double high = m_wave[1];
    if (!(low < high)) {
        if (m_warnOnce) {
            m_warnOnce = false;
            PrintWarning("Wrong interval: Min value >= Max value.\n");
        }
        return S_OK;
    }
    const double u = m_random.NextUniform();
    if (m_outputType == kRealOutput) {
        return ztr::math::PublishScalar(this, true, u * (high - low) + low) ? S_OK : E_FAIL;
    }
    // Both ends can occur: the range holds hi - lo + 1 integers, each drawn as often.
    const long long lo = TruncClamped(low);
    const long long count = TruncClamped(high) - lo + 1;
    long long k = static_cast<long long>(u * static_cast<double>(count));
    if (k >= count) {
        k = count - 1;
    }
    return ztr::math::PublishInteger(this, static_cast<int>(lo + k)) ? S_OK : E_FAIL;
}

double CScalarGenerator::Elapsed() {
    return static_cast<double>(static_cast<DWORD>(GetSystemTimeStamp() - m_t0));
}

void CScalarGenerator::Restart() {
    m_t0 = GetSystemTimeStamp();
    if (m_signal == kRamp) {
        m_rampStart = m_wave[0];
        m_rampCurrent = m_wave[0];
    } else if (m_signal == kSawtooth) {
        m_rampCurrent = 0.0;
    }
}

void CScalarGenerator::ShowSignal() {
    if (m_signal < 0 || m_signal >= kNumSignals) {
        return;
    }
    const SignalFace& face = kFaces[m_signal];
    SetIcon(m_signal);
    for (int index = 0; index < 3; ++index) {
        ztr::math::ShowFollowingParam(this, WaveID(index), face.labels[index], face.units[index]);
    }
    ztr::math::NotifyFollowingParams(this);
}

ZTR_DECLARED_VARIANT(MathScalarGenerator, CScalarGenerator);
ZTR_DECLARED_VARIANT(MathScalarGeneratorSyncIn, CScalarGenerator);
