#include "gcv_spline.h"

#include <algorithm>
#include <limits>

namespace gcv = ztr::mathlib::gcvspl;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The count a window can have: at least one value.
int WindowLength(int count) {
    return count > 0 ? count : 1;
}

}  // namespace

CInterpolator::CInterpolator() : CInterpolator(5, 25.0) {}

CInterpolator::CInterpolator(int count, double frequency)
    : m_spacing(1.0 / frequency),
      m_count(WindowLength(count)),
      m_window(static_cast<std::size_t>(m_count), 0.0) {}

void CInterpolator::AddSample(double y) {
    std::rotate(m_window.begin(), m_window.begin() + 1, m_window.end());
    m_window.back() = y;
    if (m_counter < m_count)
        ++m_counter;
    else
        m_full = true;
}

void CInterpolator::GetResults(double* value, double* first, double* second) {
    if (value != nullptr)
        *value = m_results[0];
    if (first != nullptr)
        *first = m_results[1];
    if (second != nullptr)
        *second = m_results[2];
}

CGCVSpline::CGCVSpline(GCVSplineParams params)
    : CInterpolator(params.count, params.frequency),
      m_outputs(static_cast<std::size_t>(std::max(params.outCount, 0)), kNaN),
      m_x(static_cast<std::size_t>(m_count)),
      m_outCount(std::max(params.outCount, 0)),
      m_wx(static_cast<std::size_t>(m_count), 1.0),
      m_work(static_cast<std::size_t>(gcv::WorkSize(m_count, gcv::kMaxHalfOrder)), 0.0),
      m_coefficients(static_cast<std::size_t>(m_count), 0.0),
      m_value(params.value),
      m_mode(params.mode),
      m_halfOrder(params.halfOrder) {
    for (int i = 0; i < m_count; ++i)
        m_x[static_cast<std::size_t>(i)] = i * m_spacing;
}

int CGCVSpline::Fit() {
    const gcv::FitInput in{m_x.data(),  m_window.data(), m_wx.data(), m_wy,
                           m_halfOrder, m_count,         m_mode,      m_value};
    const int code = gcv::Fit(in, m_coefficients.data(), m_work.data(), m_memory);
    m_fitted = code == gcv::kFitOk;
    return code;
}

int CGCVSpline::Compute() {
    const int code = Fit();
    if (code != gcv::kFitOk) {
        std::fill(m_outputs.begin(), m_outputs.end(), kNaN);
        return code;
    }
    for (int i = 0; i < m_outCount; ++i)
        m_outputs[static_cast<std::size_t>(i)] = Derivative(0, m_x[0] + i, i);
    return gcv::kFitOk;
}

double CGCVSpline::Evaluate(double t) {
    if (Fit() != gcv::kFitOk)
        return kNaN;
    return Derivative(0, t, 1);
}

double CGCVSpline::Derivative(int d, double t, int guess) const {
    if (!m_fitted)
        return kNaN;
    int l = guess;
    return gcv::Derivative(d, m_halfOrder, m_count, t, m_x.data(), m_coefficients.data(), l);
}
