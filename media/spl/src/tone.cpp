#include "spl/tone.h"

#include <cmath>
#include <numbers>

#include "checks.h"

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;

double WithinTurn(double phase) {
    phase = std::fmod(phase, kTurn);
    return phase < 0.0 ? phase + kTurn : phase;
}

void Init(const char* func, double frequency, double phase, double magnitude, NSPToneState* state) {
    if (state == nullptr) {
        nspError(NSP_StsBadPtr, func, "missing state", __FILE__, __LINE__);
        return;
    }
    if (!(frequency >= 0.0 && frequency <= 0.5) || !(magnitude >= 0.0)) {
        nspError(NSP_StsBadArg, func, "frequency outside [0, 0.5] or negative magnitude", __FILE__,
                 __LINE__);
        return;
    }
    *state = NSPToneState{WithinTurn(phase), kTurn * frequency, magnitude};
}

double Next(NSPToneState& state) {
    const double value = state.magnitude * std::cos(state.phase);
    state.phase += state.step;
    if (state.phase >= kTurn) {
        state.phase -= kTurn;
    }
    return value;
}

template <class T>
void Fill(const char* func, NSPToneState* state, T* dst, int n) {
    if (state == nullptr) {
        nspError(NSP_StsBadPtr, func, "missing state", __FILE__, __LINE__);
        return;
    }
    if (!spl::AcceptBlock(func, n, {dst})) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        dst[i] = static_cast<T>(Next(*state));
    }
}

}  // namespace

void nspsToneInit(float frequency, float phase, float magnitude, NSPToneState* state) {
    Init(__func__, frequency, phase, magnitude, state);
}
void nspdToneInit(double frequency, double phase, double magnitude, NSPToneState* state) {
    Init(__func__, frequency, phase, magnitude, state);
}
float nspsTone(NSPToneState* state) {
    float value = 0.0f;
    Fill(__func__, state, &value, 1);
    return value;
}
double nspdTone(NSPToneState* state) {
    double value = 0.0;
    Fill(__func__, state, &value, 1);
    return value;
}
void nspsbTone(NSPToneState* state, float* dst, int n) {
    Fill(__func__, state, dst, n);
}
void nspdbTone(NSPToneState* state, double* dst, int n) {
    Fill(__func__, state, dst, n);
}
