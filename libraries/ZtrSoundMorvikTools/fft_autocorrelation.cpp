#include "fft_autocorrelation.h"

#include <algorithm>
#include <cmath>

bool CFftAutoCorrelation::Init(int n) {
    m_size = 0;
    m_plan.reset();
    int order = 0;
    while (order < spl::kMaxFftOrder && (1 << order) < n) {
        ++order;
    }
    if (n < 2 || (1 << order) != n || order + 1 > spl::kMaxFftOrder) {
        return false;
    }
    m_plan = std::make_unique<NSPdRealFftPlan>(order + 1);
    if (!m_plan->valid()) {
        m_plan.reset();
        return false;
    }
    m_padded.assign(static_cast<std::size_t>(2 * n), 0.0);
    m_spectrum.assign(static_cast<std::size_t>(n + 1), DCplx{0.0, 0.0});
    m_size = n;
    return true;
}

bool CFftAutoCorrelation::Compute(const float* x, float* r) {
    if (m_size == 0) {
        return false;
    }
    const auto n = static_cast<std::size_t>(m_size);
    std::copy(x, x + n, m_padded.begin());
    std::fill(m_padded.begin() + static_cast<std::ptrdiff_t>(n), m_padded.end(), 0.0);
    nspdRealFftNip(m_padded.data(), m_spectrum.data(), *m_plan, NSP_Forw);
    // |X|^2 is the transform of the circular autocorrelation of the padded frame.
    for (DCplx& bin : m_spectrum) {
        bin = DCplx{bin.re * bin.re + bin.im * bin.im, 0.0};
    }
    nspdCcsFftNip(m_spectrum.data(), m_padded.data(), *m_plan, NSP_Inv);
    // Where the direct sum is exactly 0 (a frame of a few samples, say) the transforms leave
    // rounding noise some 1e-16 of r[0], whose ripples would be local maxima to a peak search:
    // values that small are the sum's 0.
    const double floor = std::fabs(m_padded[0]) * 0x1p-40;
    for (std::size_t k = 0; k < n; ++k) {
        r[k] = std::fabs(m_padded[k]) <= floor ? 0.0f : static_cast<float>(m_padded[k]);
    }
    return true;
}
