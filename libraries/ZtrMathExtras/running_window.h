// The last N samples of a stream and what RunningOperation computes over them: sum, sample mean,
// sample variance and standard deviation, RMS, duty cycle. One subclass per operation gives its
// value; the window keeps the statistics they share, updated by each sample in constant time.
//
// The statistics stay exact over runs of any length: the sum is compensated (the low bits a
// large sample takes away come back when it leaves), the variance is kept as the sum of squared
// deviations from the running mean (no difference of two large sums, which loses every digit
// when the mean is large beside the spread), and the statistics are computed again from the ring
// once per window and whenever a sample leaves that is not finite or held most of the spread, so
// no rounding drifts on and an outlier leaves no trace.
#pragma once

#include <memory>
#include <vector>

class CRunningWindow {
public:
    // A window of `size` samples (2 or more), empty. Throws std::bad_alloc when the ring cannot
    // be had.
    explicit CRunningWindow(int size);
    virtual ~CRunningWindow() = default;

    void Push(double x);
    // Forgets every sample.
    void Reset();
    // The operation's value over the last N samples; false until N samples have come.
    bool Result(double* value) const;

protected:
    virtual double Evaluate() const = 0;

    int Size() const { return static_cast<int>(m_ring.size()); }
    // An infinite or not-a-number sample makes the sum one, as it makes the plain sum.
    double Sum() const;
    // The squared deviations from the mean over N - 1.
    double SampleVariance() const;
    // The sum of the squared samples.
    double SumOfSquares() const;
    int NonZero() const { return m_nonZero; }

private:
    void Add(double x);
    void Replace(double old, double x);
    // Every statistic again from the samples in the ring.
    void Recompute();

    std::vector<double> m_ring;
    int m_position = 0;
    int m_count = 0;  // samples in the ring, up to its size
    double m_sum = 0.0;
    double m_compensation = 0.0;  // what the rounding of m_sum lost
    // The samples' mean and squared deviations are kept relative to a value near their mean
    // (the first sample, then the mean at each recomputation), so that the deviations are
    // differences of nearby numbers and exact.
    double m_shift = 0.0;
    double m_mean = 0.0;  // less the shift
    double m_squaredDeviations = 0.0;
    int m_nonZero = 0;
};

// The window of an operation in RunningOperation's combo order ("Sum", "Sample Mean", "Sample
// Standard Deviation", "Sample Variance", "RMS", "Duty Cycle"); none for a size below 2 or
// another operation. Throws std::bad_alloc when the ring cannot be had.
std::unique_ptr<CRunningWindow> CreateRunningWindow(int operation, int size);
