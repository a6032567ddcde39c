#include "scalar_generator.h"

#include <climits>

#include "math_clsids.h"
#include "scalar_source.h"
#include "scalar_waveform.h"

namespace {

using ztr::math::kRealOutput;

enum { kPeriodID = 0 };

// The face of each signal: its icon and the labels (and units) of the three waveform parameters,
// nullptr for an unused one.
struct SignalFace {
    DWORD icon;
    const char* labels[3];
    const char* units[3];
};

constexpr SignalFace kFaces[] = {
    {28098, {"Constant value", nullptr, nullptr}, {}},
    {28101, {"Start value", "Incr. rate", nullptr}, {nullptr, "units/sec", nullptr}},
    {28102, {"Amp.", "Freq.", "Phase"}, {nullptr, nullptr, "Sec"}},
    {28103, {"Amp.", "Freq.", "Phase"}, {nullptr, nullptr, "Sec"}},
    {28104, {"Amp.", "Freq.", "Phase"}, {nullptr, nullptr, "Sec"}},
    {28100, {"Amp.", "Freq.", "Phase"}, {nullptr, nullptr, "Sec"}},
    {28099, {"Min. value", "Max. value", nullptr}, {}},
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

CScalarGenerator::CScalarGenerator(const CLSID* pCLSID)
    : CZtrBlock(pCLSID),
      m_sync(pCLSID != nullptr && *pCLSID == CLSID_MathScalarGeneratorSyncIn),
      m_first(m_sync ? 0 : 1) {
    if (m_sync) {
        SetPassive();
    } else {
        SetActivePolling();
    }
    SetBlockDescription("Generates various type of signal.");
    SetGuiFlags(ZTRGF_ABOUT_DIALOG);
    SetAboutDialogResourceID(kMathAboutDialog);
    if (!m_sync) {
        ztr::math::DeclarePeriod(this, kPeriodID);
    }
    ztr::math::DeclareOutputType(this, TypeID());
    SetParamInfo(SignalID(), "Signal type", nullptr, ZTRP_COMBO_PARAM, kMathDesignRun);
    const char* const signals[] = {"Constant", "Ramp", "Sawtooth",      "Triangular",
                                   "Square",   "Sine", "Uniform Random"};
    for (int signal = 0; signal < kNumSignals; ++signal) {
        SetComboItemLabel(SignalID(), signal, signals[signal]);
    }
    SetParamInfo(WaveID(0), "Constant value", nullptr, ZTRP_DOUBLE_PARAM, kMathExportedDesignRun);
    SetParamInfo(WaveID(1), "Unused", nullptr, ZTRP_DOUBLE_PARAM,
                 kMathExportedDesignRun | ZTRP_DISABLED_FLAG);
    SetParamInfo(WaveID(2), "Unused", nullptr, ZTRP_DOUBLE_PARAM,
                 kMathDesignRun | ZTRP_DISABLED_FLAG);
    SetParamInfo(ResetID(), "Reset", nullptr, ZTRP_COMMAND_PARAM, ZTRP_RUNTIME_FLAG);
    if (m_sync) {
        SetInputInfo(0, "Sync-in", GUID_NULL, IID_IZontaraDatatype, ZTRIF_REQUIRED_EXECUTION);
    }
    SetOutputInfo(0, "Output", CLSID_DTScalar, IID_IDTScalar, -1, -1);
    for (int signal = 0; signal < kNumSignals; ++signal) {
        SetIconResourceID(signal, kFaces[signal].icon);
    }
}

STDMETHODIMP CScalarGenerator::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    // An ID the variant does not declare is refused.
    if (pValue == nullptr || ID < (m_sync ? 0 : kPeriodID) || ID > ResetID()) {
        return E_FAIL;
    }
    m_warnOnce = true;
    if (!m_sync && ID == kPeriodID) {
        ztr::math::ChangePeriod(this, &m_period, pValue->value.i);
    } else if (ID == TypeID()) {
        m_outputType = pValue->value.i;
    } else if (ID == SignalID()) {
        m_signal = pValue->value.i;
        ShowSignal();
    } else if (ID == WaveID(0)) {
        m_wave[0] = pValue->value.d;
    } else if (ID == WaveID(1)) {
        m_wave[1] = pValue->value.d;
        // A new rate goes on from the last value output instead of jumping back to the start.
        if (m_signal == kRamp && IsConnectedToScheduler() && IsBlockStarted()) {
            m_rampStart = m_rampCurrent - Elapsed() * m_wave[1] * 0.001;
        }
    } else if (ID == WaveID(2)) {
        m_wave[2] = pValue->value.d;
    } else if (IsConnectedToScheduler()) {
        Restart();
    }
    return S_OK;
}

// The Reset command has no value to read: the record is left as it came.
STDMETHODIMP CScalarGenerator::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr || ID < (m_sync ? 0 : kPeriodID) || ID > ResetID()) {
        return E_FAIL;
    }
    const int* integer = !m_sync && ID == kPeriodID ? &m_period
                         : ID == TypeID()           ? &m_outputType
                         : ID == SignalID()         ? &m_signal
                                                    : nullptr;
    if (integer != nullptr) {
        pValue->castType = ZTRP_INTEGER_CAST;
        pValue->value.i = *integer;
    } else if (ID != ResetID()) {
        pValue->castType = ZTRP_DOUBLE_CAST;
        pValue->value.d = m_wave[ID - WaveID(0)];
    }
    return S_OK;
}

STDMETHODIMP CScalarGenerator::Init() {
    ztr::math::InitScalarSource(this, m_outputType == kRealOutput, !m_sync, m_period);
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

ZTR_COMPONENT(MathScalarGenerator, CScalarGenerator,
              {&CLSID_MathScalarGenerator, "Generator", "QARN_KELVORA", "2.2.2",
               "Input.Math.Scalar;Math.Scalar.Input", true});
ZTR_COMPONENT(MathScalarGeneratorSyncIn, CScalarGenerator,
              {&CLSID_MathScalarGeneratorSyncIn, "GeneratorSyncIn", "QARN_KELVORA", "2.2.2",
               "Input.Math.Scalar;Math.Scalar.Input", true});
