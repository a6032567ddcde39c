// Sampled parameters: a block that wants a run-time parameter's course between two executions
// gets, before each execution, an array of evenly spaced samples linearly interpolated from the
// values that arrived since the previous one. One record per sampled parameter, owned by the block
// instance and used under its sampler lock.
#pragma once

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "zontara/core/param_value.h"
#include "zontara/param.h"

class CSampledParamRecord {
public:
    virtual ~CSampledParamRecord() = default;

    // Integer samples for an integer parameter, double samples for every other type.
    static std::unique_ptr<CSampledParamRecord> Make(ZTR_PARAM_TYPE type);

    // Samples per execution and the largest change between two consecutive samples (0: none).
    // Clears the state and replaces the sample array; the history stays.
    virtual void SetInfo(DWORD dwCount, double dLargestChange) = 0;
    // Keeps the value with its arrival time; beyond 10 x count values the oldest is dropped.
    virtual void Push(const CParamValue& value, DWORD dwTime) = 0;
    // At the block's start: the parameter's current value is where the samples begin.
    virtual void Reset(const CParamValue& current, DWORD dwNow) = 0;
    // Just before an execution: rewrites the array up to dwNow and empties the history.
    virtual void Fill(DWORD dwNow) = 0;

    virtual DWORD GetCount() const = 0;
    // The address of the array (int or double elements); NULL while the count is 0.
    virtual void* GetSamples() = 0;
    virtual std::size_t GetHistorySize() const = 0;
};

template <class T>
class CSampledParam final : public CSampledParamRecord {
public:
    void SetInfo(DWORD dwCount, double dLargestChange) override;
    void Push(const CParamValue& value, DWORD dwTime) override;
    void Reset(const CParamValue& current, DWORD dwNow) override;
    void Fill(DWORD dwNow) override;

    DWORD GetCount() const override { return m_dwCount; }
    void* GetSamples() override { return m_samples.empty() ? nullptr : m_samples.data(); }
    std::size_t GetHistorySize() const override { return m_history.size(); }

    const std::vector<T>& Samples() const { return m_samples; }
    T GetPreviousSample() const { return m_previous; }
    T GetLastValue() const { return m_last; }
    DWORD GetStartTime() const { return m_dwStart; }
    DWORD GetEndTime() const { return m_dwEnd; }

private:
    struct Point {
        T value;
        double time;  // milliseconds after the start time; negative for older values
    };

    T Interpolate(const Point& a, const Point& b, double dTime) const;

    DWORD m_dwCount = 0;
    T m_largestChange = 0;
    T m_previous = 0;
    T m_last = 0;
    DWORD m_dwStart = 0;
    DWORD m_dwEnd = 0;
    std::vector<T> m_samples;
    std::deque<std::pair<T, DWORD>> m_history;
};

extern template class CSampledParam<int>;
extern template class CSampledParam<double>;
