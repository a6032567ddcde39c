// Tone generators: x[n] = magnitude * cos(2 pi f n + phase) with f in cycles per sample
// (0 <= f <= 0.5). The state continues from call to call without a phase jump; its phase runs in
// double precision and is kept within one turn, so long runs do not drift.
#pragma once

struct NSPToneState {
    double phase = 0.0;  // of the next sample, in [0, 2 pi)
    double step = 0.0;
    double magnitude = 0.0;
};
using NSPsToneState = NSPToneState;
using NSPdToneState = NSPToneState;

// A frequency outside [0, 0.5] or a negative magnitude is refused and leaves the state.
void nspsToneInit(float frequency, float phase, float magnitude, NSPToneState* state);
void nspdToneInit(double frequency, double phase, double magnitude, NSPToneState* state);
float nspsTone(NSPToneState* state);
double nspdTone(NSPToneState* state);
void nspsbTone(NSPToneState* state, float* dst, int n);
void nspdbTone(NSPToneState* state, double* dst, int n);
