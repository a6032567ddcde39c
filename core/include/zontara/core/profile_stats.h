// Execution-time profiling records: one per block (its Execute times) and one per scheduler thread
// (the sum of its blocks' times per pass). Figures are in performance-counter units while the
// patch runs and in microseconds once finalised.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

// A 128-bit integer for the sum of squares: squared counts of long executions overflow 64 bits.
__extension__ typedef __int128 ProfileWideInt;

// The figures both records share.
class CProfileSamples {
public:
    LONGLONG GetSamples() const { return m_llSamples; }
    LONGLONG GetSum() const { return m_llSum; }
    LONGLONG GetMin() const { return m_llMin; }
    LONGLONG GetMax() const { return m_llMax; }
    LONGLONG GetMean() const { return m_llMean; }
    LONGLONG GetStdDev() const { return m_llStdDev; }
    double GetThreadPercent() const { return m_dThreadPercent; }

    // "Not executed" without samples; otherwise mean, standard deviation, minimum, maximum and
    // samples, labelled when verbose and tab-separated when not.
    std::string Format(BOOL bVerbose) const;
    // The share of the thread's time: empty without samples, else "MeanThreadPerc(%.2g%%)" when
    // verbose and "%.2g" when not.
    std::string FormatThreadPercent(BOOL bVerbose) const;

protected:
    void AddSample(LONGLONG llTime);
    // Mean and standard deviation from the sums, then all four figures in microseconds; nothing
    // without samples or without a counter frequency.
    void FinalizeSamples();

    LONGLONG m_llSamples = 0;
    LONGLONG m_llSum = 0;
    ProfileWideInt m_llSumOfSquares = 0;
    LONGLONG m_llMin = INT64_MAX;
    LONGLONG m_llMax = 0;
    LONGLONG m_llMean = 0;
    LONGLONG m_llStdDev = 0;
    double m_dThreadPercent = 0.0;
};

class CThreadProfileStats : public CProfileSamples {
public:
    CThreadProfileStats() = default;

    // Written by the blocks of the thread's pass.
    void AddToPass(LONGLONG llTime) { m_llPassTime += llTime; }
    // The pass's summed block times become one sample; called at the end of every pass, also one
    // that ended early.
    void EndPass();
    void Finalize();

    LONGLONG GetPassTime() const { return m_llPassTime; }

private:
    LONGLONG m_llPassTime = 0;
};

class CProfileStats : public CProfileSamples {
public:
    // pThreadStats: the record of the thread the block runs on (not owned), or NULL.
    explicit CProfileStats(CThreadProfileStats* pThreadStats = nullptr);

    // Around one Execute: Start raises the process to the real-time class and the thread to
    // time-critical priority and reads the counter; Stop reads it, restores both and records the
    // time, which it returns in counter units. Stop must run also when Execute throws.
    void Start();
    LONGLONG Stop();
    // What Stop does with a measured time: one more sample, and the time added to the thread's
    // current pass.
    void Record(LONGLONG llTime);

    // After the thread record has been finalised: the figures in microseconds and the block's
    // share of its thread's mean time.
    void Finalize();

    CThreadProfileStats* GetThreadStats() const { return m_pThreadStats; }

private:
    CThreadProfileStats* m_pThreadStats;
    LONGLONG m_llStart = 0;
    int m_nSavedThreadPriority = 0;
    DWORD m_dwSavedPriorityClass = 0;
};
