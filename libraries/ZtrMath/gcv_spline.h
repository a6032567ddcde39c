// The smoothing spline as the remap editor and block use it: CInterpolator keeps a sliding window
// of the most recent N ordinates, CGCVSpline fits the generalised cross-validation spline
// (gcvspl.h) through them. Every object carries all of its own working state, so fits on different
// objects, on any threads, never meet. One object serves one fit: built, filled, fitted, destroyed.
#pragma once

#include <vector>

#include "gcvspl.h"

struct GCVSplineParams {
    int mode;          // the optimisation mode (1: p is `value`)
    int halfOrder;     // M: 1 linear, 2 cubic, 3 quintic .. 10
    double value;      // the mode's value (the smoothing parameter p in mode 1)
    int count;         // N, the window length
    double frequency;  // the initial abscissae are i / frequency
    int outCount;      // the number of values Compute samples
};

class CInterpolator {
public:
    CInterpolator();
    CInterpolator(int count, double frequency);
    virtual ~CInterpolator() = default;
    CInterpolator(const CInterpolator&) = delete;
    CInterpolator& operator=(const CInterpolator&) = delete;

    // Drops the oldest ordinate and keeps y as the newest.
    virtual void AddSample(double y);
    // Fits; 0 or the fit's error code.
    virtual int Compute() = 0;
    virtual void GetResults(double* value, double* first, double* second);
    virtual double* GetResultPtr() { return m_results; }
    virtual bool IsFull() { return m_full; }

    // The window, oldest first.
    const std::vector<double>& Window() const { return m_window; }

protected:
    int m_counter = 0;
    bool m_full = false;
    // A value and its first and second derivative; nothing fills them.
    double m_results[3] = {0.0, 0.0, 0.0};
    double m_spacing;
    int m_count;
    std::vector<double> m_window;
};

class CGCVSpline : public CInterpolator {
public:
    explicit CGCVSpline(GCVSplineParams params);

    // Output sample i becomes the spline at X[0] + i. On a failed fit the samples are NaN and the
    // error code is returned.
    int Compute() override;
    // The spline's value at t; NaN when the fit fails (no coefficients exist then).
    double Evaluate(double t);

    // The abscissae (initially i / frequency), written by the caller before fitting.
    double* Abscissae() { return m_x.data(); }
    const std::vector<double>& Outputs() const { return m_outputs; }
    const double* Statistics() const { return m_work.data(); }
    const std::vector<double>& Coefficients() const { return m_coefficients; }
    // The derivative of order d of the last fit at t; NaN when it failed.
    double Derivative(int d, double t, int guess = 1) const;

private:
    int Fit();

    std::vector<double> m_outputs;
    std::vector<double> m_x;
    int m_outCount;
    std::vector<double> m_wx;
    double m_wy = 1.0;
    std::vector<double> m_work;
    std::vector<double> m_coefficients;
    double m_value;
    int m_mode;
    int m_halfOrder;
    ztr::mathlib::gcvspl::FitMemory m_memory;
    bool m_fitted = false;
};
