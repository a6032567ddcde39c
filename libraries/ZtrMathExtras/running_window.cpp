#include "running_window.h"

#include <cmath>
#include <utility>

namespace {

// s + x into the pair (sum, compensation), the compensation keeping what the rounding of the sum
// drops (Neumaier's form, which holds when x is larger than the sum).
void CompensatedAdd(double& sum, double& compensation, double x) {
    const double t = sum + x;
    if (std::fabs(sum) >= std::fabs(x)) {
        compensation += (sum - t) + x;
    } else {
        compensation += (x - t) + sum;
    }
    sum = t;
}

class CRunningSum : public CRunningWindow {
    using CRunningWindow::CRunningWindow;
    double Evaluate() const override { return Sum(); }
};

class CRunningMean : public CRunningWindow {
    using CRunningWindow::CRunningWindow;
    double Evaluate() const override { return Sum() / Size(); }
};

class CRunningStandardDeviation : public CRunningWindow {
    using CRunningWindow::CRunningWindow;
    double Evaluate() const override { return std::sqrt(SampleVariance()); }
};

class CRunningVariance : public CRunningWindow {
    using CRunningWindow::CRunningWindow;
    double Evaluate() const override { return SampleVariance(); }
};

class CRunningRms : public CRunningWindow {
    using CRunningWindow::CRunningWindow;
    double Evaluate() const override { return std::sqrt(SumOfSquares() / Size()); }
};

class CRunningDutyCycle : public CRunningWindow {
    using CRunningWindow::CRunningWindow;
    double Evaluate() const override { return static_cast<double>(NonZero()) / Size(); }
};

}  // namespace

CRunningWindow::CRunningWindow(int size) : m_ring(static_cast<std::size_t>(size), 0.0) {}

void CRunningWindow::Push(double x) {
    const bool full = m_count == Size();
    const double old = m_ring[m_position];
    // A sample that leaves holding half the spread or more (an outlier) takes the precision of
    // the rest with it: the statistics are computed again instead. (A window of equal samples
    // has no spread to lose.)
    const double deviation = (old - m_shift) - m_mean;
    const bool dominant =
        full && deviation != 0.0 && deviation * deviation * 2.0 >= m_squaredDeviations;
    m_ring[m_position] = x;
    m_position = m_position + 1 == Size() ? 0 : m_position + 1;
    if (full) {
        Replace(old, x);
    } else {
        Add(x);
    }
    // Not-a-number samples count as non-zero.
    if (x != 0.0) {
        ++m_nonZero;
    }
    if (full && old != 0.0) {
        --m_nonZero;
    }
    if (m_count == Size() && (m_position == 0 || dominant || !std::isfinite(old))) {
        Recompute();
    }
}

void CRunningWindow::Add(double x) {
    if (m_count == 0) {
        m_shift = std::isfinite(x) ? x : 0.0;
    }
    ++m_count;
    CompensatedAdd(m_sum, m_compensation, x);
    const double y = x - m_shift;
    const double delta = y - m_mean;
    m_mean += delta / m_count;
    m_squaredDeviations += delta * (y - m_mean);
}

void CRunningWindow::Replace(double old, double x) {
    CompensatedAdd(m_sum, m_compensation, x);
    CompensatedAdd(m_sum, m_compensation, -old);
    const double y = x - m_shift;
    const double z = old - m_shift;
    const double oldMean = m_mean;
    m_mean += (y - z) / Size();
    m_squaredDeviations += (y - z) * ((y - m_mean) + (z - oldMean));
}

void CRunningWindow::Recompute() {
    double sum = 0.0;
    double compensation = 0.0;
    for (double x : m_ring) {
        CompensatedAdd(sum, compensation, x);
    }
    m_sum = sum;
    m_compensation = compensation;
    const double mean = Sum() / Size();
    m_shift = std::isfinite(mean) ? mean : 0.0;
    sum = compensation = 0.0;
    for (double x : m_ring) {
        CompensatedAdd(sum, compensation, x - m_shift);
    }
    m_mean = (sum + compensation) / Size();
    double squares = 0.0;
    for (double x : m_ring) {
        const double deviation = (x - m_shift) - m_mean;
        squares += deviation * deviation;
    }
    m_squaredDeviations = squares;
}

void CRunningWindow::Reset() {
    m_position = 0;
    m_count = 0;
    m_sum = m_compensation = m_shift = m_mean = m_squaredDeviations = 0.0;
    m_nonZero = 0;
}

double CRunningWindow::Sum() const {
    return std::isfinite(m_sum) ? m_sum + m_compensation : m_sum;
}

double CRunningWindow::SampleVariance() const {
    // Rounding may leave a window of equal samples a hair below 0.
    const double squares = m_squaredDeviations < 0.0 ? 0.0 : m_squaredDeviations;
    return squares / (Size() - 1);
}

double CRunningWindow::SumOfSquares() const {
    if (!std::isfinite(m_squaredDeviations)) {
        // A sample that is not finite is in the window (until it leaves): the squares directly.
        double squares = 0.0;
        for (double x : m_ring) {
            squares += x * x;
        }
        return squares;
    }
    const double sum = Sum();
    return SampleVariance() * (Size() - 1) + sum * sum / Size();
}

bool CRunningWindow::Result(double* value) const {
    if (m_count < Size()) {
        return false;
    }
    *value = Evaluate();
    return true;
}

std::unique_ptr<CRunningWindow> CreateRunningWindow(int operation, int size) {
    if (size < 2) {
        return nullptr;
    }
    switch (operation) {
        case 0:
            return std::make_unique<CRunningSum>(size);
        case 1:
            return std::make_unique<CRunningMean>(size);
        case 2:
            return std::make_unique<CRunningStandardDeviation>(size);
        case 3:
            return std::make_unique<CRunningVariance>(size);
        case 4:
            return std::make_unique<CRunningRms>(size);
        case 5:
            return std::make_unique<CRunningDutyCycle>(size);
        default:
            return nullptr;
    }
}
